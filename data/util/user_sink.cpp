/*
 * Keeps one global, unowned sink and routes messages and Yes/No questions through it, falling back
 * to the log.
 */
#include "user_sink.h"

#include <QDebug>

#include <utility>

namespace brix {

namespace {
UserSink* g_sink = nullptr;
} // namespace

UserSink::~UserSink() {
    // Clears the global only if this object is the installed one, so later calls do not reach a
    // destroyed sink.
    if (g_sink == this) g_sink = nullptr;
}

UserSink* installUserSink(UserSink* sink) {
    // Returns the previous sink so the caller can reinstall it afterwards.
    return std::exchange(g_sink, sink);
}

UserSink* installedUserSink() {
    return g_sink;
}

void tellUser(MessageKind kind, const QString& caption, const QString& text) {
    if (g_sink) {
        g_sink->tellUser(kind, caption, text);
        return;
    }
    qWarning().noquote() << caption << ':' << text;
}

bool askUser(const QString& caption, const QString& text) {
    if (g_sink) return g_sink->askUser(caption, text);
    qWarning().noquote() << caption << ':' << text << "(Ne)";
    return false;
}

} // namespace brix
