#pragma once
// Everything the process writes to its standard output and error while the
// object captures them (libraries' own writes to the descriptors included),
// so a test can look for text that must never show there.

#include <string>

namespace TestSupport {

class TOutputCapture {
public:
    TOutputCapture();
    // What was not taken by Stop goes back to the real error output.
    ~TOutputCapture();
    TOutputCapture(const TOutputCapture&) = delete;
    TOutputCapture& operator=(const TOutputCapture&) = delete;

    // Ends the capture; the text written meanwhile, both outputs together.
    std::string Stop();

private:
    std::string Restore();

    int SavedOut = -1, SavedErr = -1;
    std::string FileName;
};

}  // namespace TestSupport
