/*
 * Keeps the designer's undo history as a vector of (name, template text) pairs plus a current
 * index. The vector is never empty, so the current index always names a valid snapshot. Recording
 * cuts off the redo tail and appends, undo and redo only move the index, and setCapacity and
 * keepOnlyCurrent shrink the vector around the current entry.
 */
#include "snapshots.h"

#include <algorithm>

namespace brix::report::design {

QString changeName(int code) {
    // Indexed by code − 1 in ChangeCode order, so code 3 gives the third name; codes outside 1..15
    // give an empty name.
    static const char16_t* const kNames[] = {
        u"vložení prvku",      u"změna písma",     u"zrušení prvku",  u"nastavení oddílů a skupin",
        u"změna výšky oddílu", u"změna textu",     u"posun prvku",    u"změna zarovnávání",
        u"oprava funkce",      u"přidání funkce",  u"zrušení funkce", u"vystřižení do úschovy",
        u"vložení z úschovy",  u"nastavení prvku", u"změna detailu",
    };
    if (code < 1 || code > 15) return QString();
    return QString::fromUtf16(kNames[code - 1]);
}

void TListVariant::start(const TPredloha& text) {
    items_.assign(1, {kBaseSnapshot, text});
    current_ = 0;
}

void TListVariant::record(int code, const TPredloha& text) {
    // Drops the redo tail. With capacity 10 and current 9, the oldest is erased so the list is
    // back at 10 after the append.
    items_.resize(size_t(current_) + 1);
    if (current_ >= capacity_ - 1) {
        items_.erase(items_.begin());
        --current_;
    }
    items_.emplace_back(changeName(code), text);
    current_ = count() - 1;
}

const TPredloha& TListVariant::undo() {
    if (canUndo()) --current_;
    return currentText();
}

const TPredloha& TListVariant::redo() {
    if (canRedo()) ++current_;
    return currentText();
}

QString TListVariant::undoHint() const {
    // A snapshot is named after the change that produced it, so undo offers that change.
    return canUndo() ? QStringLiteral("Zrušit ") + name(current_) : QStringLiteral("Zrušit změny");
}

QString TListVariant::redoHint() const {
    return canRedo() ? QStringLiteral("Znovu ") + name(current_ + 1)
                     : QStringLiteral("Znovu změny");
}

void TListVariant::setCapacity(int n) {
    capacity_ = std::max(1, n);
    // Example: 8 snapshots, current 2, capacity 3. The two oldest go (current becomes 0), then the
    // resize keeps the current one and the two after it.
    while (count() > capacity_ && current_ > 0) {
        items_.erase(items_.begin());
        --current_;
    }
    if (count() > capacity_) items_.resize(size_t(capacity_));
}

void TListVariant::keepOnlyCurrent() {
    auto kept = std::move(items_[size_t(current_)]);
    items_.clear();
    items_.push_back(std::move(kept));
    current_ = 0;
}

} // namespace brix::report::design
