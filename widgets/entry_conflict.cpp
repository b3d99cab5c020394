/*
 * Lets an entry form handle a record that another copy of the program changed or deleted during a
 * save. EntrySave, alive for one save, sets the table's conflict policy and wraps its post-error
 * handler, so such a conflict fails the post and reaches the form as an error; both are put back
 * when it is destroyed. askAboutConflict turns that error into the user's choice, and
 * reloadEditedRecord carries out Reload.
 */
#include "entry_conflict.h"

#include "platform.h"
#include "storage_messages.h"

namespace brix {

// The old policy and handler are saved first. The wrapper keeps its own copy of the old handler,
// and without one every other error fails too.
EntrySave::EntrySave(Table& table, ConflictPolicy policy)
    : table_(table), policy_(table.conflictPolicy()), handler_(table.onPostError) {
    table_.setConflictPolicy(policy);
    const TableErrorHandler own = handler_;
    table_.onPostError = [own](Table& t, const StorageError& e) {
        if (isEditConflict(e)) return ErrorAction::Fail; // the form asks the user
        return own ? own(t, e) : ErrorAction::Fail;
    };
}

EntrySave::~EntrySave() {
    table_.setConflictPolicy(policy_);
    table_.onPostError = handler_;
}

bool isEditConflict(const StorageError& e) {
    return e.kind() == StorageErrorKind::RecordChangedByOther ||
           e.kind() == StorageErrorKind::RecordDeletedByOther;
}

ConflictChoice askAboutConflict(const Table& table, const StorageError& e) {
    const std::optional<StorageMessage> m = storageErrorMessage(e, table);
    const bool deleted = e.kind() == StorageErrorKind::RecordDeletedByOther;
    const QString text =
        (m ? m->text : e.message()) + QStringLiteral(".\n\n") +
        (deleted ? QStringLiteral("Ano: uložit záznam znovu s hodnotami na obrazovce.\n"
                                  "Ne: záznam zahodit.\n")
                 : QStringLiteral("Ano: uložit hodnoty na obrazovce, jak jsou (změna druhého "
                                  "uživatele se přepíše).\n"
                                  "Ne: načíst záznam znovu a své změny zahodit.\n")) +
        QStringLiteral("Storno: pokračovat v opravě.");
    // Enter keeps editing: the one choice that loses nobody's change.
    switch (Platform::current().askYesNoCancel(text, caption::Dotaz, Button::Cancel)) {
    case Button::Yes:
        return ConflictChoice::SaveAsItIs;
    case Button::No:
        return ConflictChoice::Reload;
    default:
        return ConflictChoice::KeepEditing;
    }
}

bool reloadEditedRecord(Table& table) {
    const Table::Bookmark b = table.bookmark();
    table.cancel();
    // The bookmark is taken before cancel drops the edit; without one, or when it no longer leads
    // to a record, false comes back with the edit already cancelled.
    if (!b || !table.gotoBookmark(b)) return false;
    table.refresh();
    table.edit();
    return true;
}

} // namespace brix
