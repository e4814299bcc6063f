/*
 * Points descriptors 1 and 2 at one temporary file, keeps duplicates of the real ones, and later
 * puts those back and reads the file. SavedOut at -1 marks a capture that is over, so the text is
 * handed out once, by Stop or by the destructor.
 */
#include "OutputCapture.h"

#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace TestSupport {

TOutputCapture::TOutputCapture()
{
    std::string Template = QDir::tempPath().toStdString() + "/quillon-output-XXXXXX";
    const int Fd = mkstemp(Template.data());
    if (Fd < 0)
        throw std::runtime_error("cannot make a file for the captured output");
    FileName = Template;
    // Text buffered before the capture must reach the real outputs now, or it would land in the
    // file.
    std::fflush(stdout);
    std::fflush(stderr);
    SavedOut = dup(1);
    SavedErr = dup(2);
    dup2(Fd, 1);
    dup2(Fd, 2);
    close(Fd);
}

TOutputCapture::~TOutputCapture()
{
    if (SavedOut < 0)
        return;
    const std::string Text = Restore();
    std::fwrite(Text.data(), 1, Text.size(), stderr);
}

std::string TOutputCapture::Stop() { return SavedOut < 0 ? std::string() : Restore(); }

std::string TOutputCapture::Restore()
{
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(SavedOut, 1);
    dup2(SavedErr, 2);
    close(SavedOut);
    close(SavedErr);
    SavedOut = SavedErr = -1;
    std::ifstream In(FileName, std::ios::binary);
    std::ostringstream Text;
    Text << In.rdbuf();
    In.close();
    std::remove(FileName.c_str());
    return Text.str();
}

}  // namespace TestSupport
