#pragma once
// The main window's HTTP component, which runs the downloads and the
// internet condition. It lives from the window's creation until the wrap-up
// or the abort releases it.

class THttpComponent {
public:
    THttpComponent();
    ~THttpComponent();
    THttpComponent(const THttpComponent&) = delete;
    THttpComponent& operator=(const THttpComponent&) = delete;

    // Asks a running request to stop; nothing happens when none runs.
    void AbortRequest();
};
