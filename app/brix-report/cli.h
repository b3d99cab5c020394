#pragma once
// brix-report: the exit codes of its commands and their two outputs (results on the standard
// output, Czech messages on the error output, both UTF-8 lines).

#include <QString>

#include <cstdio>

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1; // the command ran and failed (a result other than 0)
constexpr int kExitUsage = 2;  // bad arguments or data

inline void printErr(const QString& s) {
    std::fputs(s.toUtf8().constData(), stderr);
    std::fputs("\n", stderr);
}

inline void printOut(const QString& s) {
    std::fputs(s.toUtf8().constData(), stdout);
    std::fputs("\n", stdout);
}
