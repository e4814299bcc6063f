// Placeholder until the downloads are in place: no request ever runs.
#include "HttpComponent.h"

THttpComponent::THttpComponent() = default;
THttpComponent::~THttpComponent() = default;
void THttpComponent::AbortRequest() {}
