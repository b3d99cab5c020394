#include "progress.h"

#include "platform.h"

namespace brix::report {

namespace {

class PlatformProgress : public ProgressWindow {
public:
    explicit PlatformProgress(std::unique_ptr<Progress> p) : p_(std::move(p)) {}
    // The record number when a record starts; 0 before a section and -1 between the parts of a
    // text file keep the count and only let the user cancel.
    bool progress(int record) override { return p_->step(record > 0 ? record : 0); }

private:
    std::unique_ptr<Progress> p_;
};

} // namespace

std::unique_ptr<ProgressWindow> showProgressWindow(TSestava&) {
    ProgressRequest r;
    r.text = QStringLiteral("Připravuji tisk položky číslo: ");
    r.showCount = true;
    return std::make_unique<PlatformProgress>(Platform::current().beginProgress(r));
}

} // namespace brix::report
