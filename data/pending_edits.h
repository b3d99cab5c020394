#pragma once
// CancelPendingEdits: a guard over shared cursors for a write of several records.

#include "table.h"

#include <initializer_list>
#include <vector>

namespace brix {

// Cancels the pending insert or edit of the cursors when it goes, unless dismissed: a write of
// several records that fails midway (and rolls its transaction back) leaves the shared cursors
// as stored rather than in an insert that no longer exists. The last cursor named is cancelled
// first (the items before their header).
class CancelPendingEdits {
public:
    explicit CancelPendingEdits(std::initializer_list<Table*> tables) : tables_(tables) {}
    ~CancelPendingEdits() {
        if (dismissed_) return;
        for (auto it = tables_.rbegin(); it != tables_.rend(); ++it)
            if ((*it)->state() == TableState::Edit || (*it)->state() == TableState::Insert)
                (*it)->cancel();
    }
    CancelPendingEdits(const CancelPendingEdits&) = delete;
    CancelPendingEdits& operator=(const CancelPendingEdits&) = delete;
    void dismiss() { dismissed_ = true; }

private:
    std::vector<Table*> tables_;
    bool dismissed_ = false;
};

} // namespace brix
