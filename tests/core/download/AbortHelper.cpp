// Runs a download and, at its first percentage text, does what the abort of
// the installation does: releases the HTTP component and ends the process
// with exit code 1. Used by AbortTest.
#include "DownloadRecorder.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication App(argc, argv);
    if (argc < 3)
        return 2;
    Online::SetProbe([] { return true; });
    TRecordingHost Host;
    Host.Dir = argv[1];
    Host.Display = true;
    TDownloads Downloads(Host);
    Host.OnHelpText = [&](const std::string&) {
        Downloads.ReleaseHttpComponent();
        std::exit(1);
    };
    Downloads.DownloadWithRetry(argv[2]);
    std::puts("the download was not aborted");
    return 0;
}
