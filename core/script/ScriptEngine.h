#pragma once
// The statement interpreter: runs the compiled statement table from slot 1,
// picks each statement's keyword by its first letter, carries out the
// settings keywords itself and hands everything else to the host.

#include "ScriptHost.h"

#include <functional>
#include <optional>
#include <string>

class TScriptEngine {
public:
    explicit TScriptEngine(TScriptHost& Host) : Host(Host) {}

    // Runs slots 1 to Core.StatementCount until the end of the table, "Exit:",
    // a jump below slot 1 or a statement that ends the run.
    void DoActions();
    // A headline, optionally "&&" and a help text, optionally a wait in
    // seconds between "[" and "]".
    void ShowScriptMessage(const std::string& Line);
    // "On" at the start switches the progress display on, anything else off.
    void SetDisplayProgress(const std::string& Argument);

private:
    // Carries out one statement (slot N); may move Next or set Done.
    void RunStatement(std::string S, int N);
    void Condition(bool Result, int N);
    void JumpTo(const std::string& Target, bool& Taken);
    // "UseDemoMode" and "UseTestMode": Select acts only in the early part.
    void UseSwitch(const char* Keyword, const char* Selected, const std::function<void()>& Select);

    TScriptHost& Host;
    int Next = 1;
    bool Done = false;
};

// A decimal number of a script argument: digits with at most one ".", whose
// whole part fits 32 bits signed. An empty text gives 0.
std::optional<double> ScriptDecimal(const std::string& S);
