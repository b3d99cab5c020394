#pragma once
// The designer's history (`TListVariant`): named snapshots of the whole template text. It
// always holds one current snapshot; recording drops the snapshots after the current one,
// drops the oldest when the current one is the last the capacity allows, and appends the new
// one as current. Undo and redo only move the current index.

#include "definition.h"

#include <QString>

#include <utility>
#include <vector>

namespace brix::report::design {

// The fifteen changes the designer records, by code.
enum ChangeCode {
    ChangeInsert = 1,       // "vložení prvku"
    ChangeFont = 2,         // "změna písma"
    ChangeDelete = 3,       // "zrušení prvku"
    ChangeBands = 4,        // "nastavení oddílů a skupin"
    ChangeBandHeight = 5,   // "změna výšky oddílu"
    ChangeText = 6,         // "změna textu"
    ChangeMove = 7,         // "posun prvku"
    ChangeAlignment = 8,    // "změna zarovnávání"
    ChangeFunction = 9,     // "oprava funkce"
    ChangeAddFunction = 10, // "přidání funkce"
    ChangeDelFunction = 11, // "zrušení funkce"
    ChangeCut = 12,         // "vystřižení do úschovy"
    ChangePaste = 13,       // "vložení z úschovy"
    ChangeElement = 14,     // "nastavení prvku"
    ChangeDetail = 15,      // "změna detailu"
};
QString changeName(int code);

inline const QString kBaseSnapshot = QStringLiteral("Základní varianta");

class TListVariant {
public:
    // One snapshot "Základní varianta" with the text.
    void start(const TPredloha& text);
    void record(int code, const TPredloha& text);

    bool canUndo() const { return current_ > 0; }
    bool canRedo() const { return current_ + 1 < count(); }
    // The previous (next) snapshot's text, which becomes current.
    const TPredloha& undo();
    const TPredloha& redo();
    // "Zrušit" + the current snapshot's name, or "Zrušit změny"; "Znovu" + the next one's, or
    // "Znovu změny".
    QString undoHint() const;
    QString redoHint() const;

    // At least 1. The list is trimmed to it: the oldest snapshots while the current one is not
    // the first, then the newest after the current one.
    void setCapacity(int n);
    int capacity() const { return capacity_; }
    // Every snapshot but the current one goes.
    void keepOnlyCurrent();

    const TPredloha& currentText() const { return items_[size_t(current_)].second; }
    void setCurrentText(const TPredloha& text) { items_[size_t(current_)].second = text; }
    int count() const { return int(items_.size()); }
    int currentIndex() const { return current_; }
    const QString& name(int index) const { return items_[size_t(index)].first; }

private:
    std::vector<std::pair<QString, TPredloha>> items_{{kBaseSnapshot, {}}};
    int current_ = 0;
    int capacity_ = 10;
};

} // namespace brix::report::design
