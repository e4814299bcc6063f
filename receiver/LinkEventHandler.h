#pragma once
// The link's handler of the USB transport's events: device detection is
// reported through the link window, a transfer's end sets the copy flags.

#include <QObject>

namespace Link {

class TEventHandler : public QObject {
    Q_OBJECT

public slots:
    void DetectingDevice();
    void WaitingForDevice();
    void DeviceFound();
    void CopyDone();
    void CopyFailed();
};

}  // namespace Link
