#pragma once
// TMainForm, the installer's main window: built from its layout, placed by
// ArrangeMainWindow, and host of the installation run and its screens.

#include <QWidget>

#include <memory>
#include <string>

class QTimer;
class TTovik;
class TRichEditWithLinks;
namespace Ui {
class TMainForm;
}

class TMainForm : public QWidget {
    Q_OBJECT

public:
    explicit TMainForm(QWidget* Parent = nullptr);
    ~TMainForm() override;

    Ui::TMainForm* Controls() const { return ui.get(); }

    // Objects made at creation.
    TTovik* TovikWindow = nullptr;
    TRichEditWithLinks* Memo = nullptr;
    TRichEditWithLinks* ProgressLabel1 = nullptr;
    TRichEditWithLinks* HelpLabel = nullptr;
    QTimer* ShowMessageTimer = nullptr;
    // Empty when the guarded steps of the creation succeeded.
    std::string CreateError;

    // Layout and splash screen.
    void ArrangeMainWindow();
    bool ShowSplash();
    void ClickStart();

    // Message display.
    void ShowMsg(int Level, const std::string& Text);
    void ShowTimedText(const std::string& Text, bool Force, double Seconds);
    void ShowHelpText(const std::string& Text);
    void UpdateProgress(int Step);
    void ApplyF2Toggle();
    void DoKeyPress(int Key);
    void DoShowMainMsg();
    void DoShowHelpMsg();
    void ShowTimeComplete();

    // The installation run; runs once per program start.
    void DoInstall();

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void FormCreate();
    void DoResize();
    void ApplyDesignFonts();

    std::unique_ptr<Ui::TMainForm> ui;
};

// Windows virtual-key codes of the two keys the installer reacts to.
constexpr int VK_F1 = 112;
constexpr int VK_F2 = 113;
