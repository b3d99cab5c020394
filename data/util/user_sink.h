#pragma once
// How the data layer tells the user something or asks him Yes or No without knowing any user
// interface: the storage rules' messages, the data module's warnings, the question before a
// header is deleted with its items. A layer above installs the sink: ScopedPlatform hands the
// data layer the platform it installs (the program and the command-line tools at start-up, the
// tests' scripted platform in tests). With none installed a message goes to the log and a
// question is answered No, which abandons the operation and leaves the record in edit where the
// user has it.

#include "message_hook.h"

#include <QString>

namespace brix {

class UserSink {
public:
    virtual ~UserSink();
    // A box with one OK button, captioned `caption`.
    virtual void tellUser(MessageKind kind, const QString& caption, const QString& text) = 0;
    // A Yes/No question captioned `caption` (Enter answers Yes, Escape No); true on Yes.
    virtual bool askUser(const QString& caption, const QString& text) = 0;
};

// Installs the sink (not owned; nullptr for none) and returns the one installed before.
UserSink* installUserSink(UserSink* sink);
// The installed sink, nullptr when there is none.
UserSink* installedUserSink();

// Through the installed sink.
void tellUser(MessageKind kind, const QString& caption, const QString& text);
bool askUser(const QString& caption, const QString& text);

} // namespace brix
