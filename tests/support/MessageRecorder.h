#pragma once
// The one recorder of the messages that the code under test shows (ShowMsg):
// each level and text in order, with the texts of one level on request. The
// recording hosts of the script engine and the downloads build on it, and
// the plain modules take its Recorder() as their ShowMsg.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

struct TMessage {
    int Level;
    std::string Text;
    bool operator==(const TMessage& O) const { return Level == O.Level && Text == O.Text; }
};

inline std::ostream& operator<<(std::ostream& Out, const TMessage& M)
{
    return Out << "{" << M.Level << ", \"" << M.Text << "\"}";
}

class TMessageLog {
public:
    void Record(int Level, const std::string& Text) { Messages.push_back({Level, Text}); }
    // A ShowMsg that records here.
    std::function<void(int, const std::string&)> Recorder()
    {
        return [this](int Level, const std::string& Text) { Record(Level, Text); };
    }

    // The texts of one level, in order.
    std::vector<std::string> Texts(int Level) const
    {
        std::vector<std::string> R;
        for (const TMessage& M : Messages)
            if (M.Level == Level)
                R.push_back(M.Text);
        return R;
    }

    std::vector<TMessage> Messages;
};
