#include "ApplicationError.h"

#include <cstdio>

namespace AppError {

namespace {
std::function<void(const std::string&)>& CurrentHandler()
{
    static std::function<void(const std::string&)> Handler;
    return Handler;
}
}  // namespace

void SetHandler(std::function<void(const std::string&)> Handler)
{
    CurrentHandler() = std::move(Handler);
}

void Show(const std::string& Text)
{
    if (CurrentHandler()) {
        CurrentHandler()(Text);
        return;
    }
    std::fprintf(stderr, "%s\n", Text.c_str());
}

}  // namespace AppError
