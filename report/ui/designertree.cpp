/*
 * Builds and keeps up the designer's element tree from the window's papir. rebuild clears and
 * refills the nodes, gives each band node back the expanded state remembered in collapsed_ (kept
 * current by the expand and collapse signals), then calls markSelection to colour the selected
 * elements. A band node carries its section code under kSectionRole and an element node its id
 * under kElementRole; lookups, clicks and double-clicks tell the two apart by which role holds a
 * valid value. Clicks change the papir's selection and report it to the window; double-clicks and
 * keys go to the window.
 */
#include "designertree.h"

#include "designer.h"

#include <QApplication>
#include <QKeyEvent>

namespace brix::report {

using namespace design;

DesignerTree::DesignerTree(TFormSestE& window) : window_(window) {
    setObjectName(QStringLiteral("Tree"));
    setHeaderHidden(true);
    setColumnCount(1);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) { clicked(i); });
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* i) { doubleClicked(i); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* i) {
        // Only band nodes carry a section code, so the root's expanded state is never recorded.
        if (i->data(0, kSectionRole).isValid()) collapsed_[i->data(0, kSectionRole).toInt()] = true;
    });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* i) {
        if (i->data(0, kSectionRole).isValid())
            collapsed_[i->data(0, kSectionRole).toInt()] = false;
    });
}

void DesignerTree::rebuild() {
    // Skips the work only while the tree is hidden and the setting to show it is off; if either
    // holds, the tree is rebuilt.
    if (!isVisible() && !window_.session().settings.showTree) return;
    const TPapir& papir = window_.papir();
    // Signals are blocked so the setExpanded calls below do not fire itemExpanded or itemCollapsed
    // and overwrite collapsed_ with the state of freshly made nodes.
    blockSignals(true);
    clear();
    auto* root = new QTreeWidgetItem(this);
    root->setText(0, window_.component().Popis);
    for (int code : papir.bandOrder(true)) {
        auto* band = new QTreeWidgetItem(root);
        band->setText(0, QStringLiteral("Oddil: %1").arg(papir.bandCaption(code)));
        band->setData(0, kSectionRole, code);
        QFont f = band->font(0);
        f.setBold(true);
        f.setItalic(!papir.bandShown(code));
        band->setFont(0, f);
        for (const TSesPrvek& p : papir.band(code).prvky) {
            auto* e = new QTreeWidgetItem(band);
            e->setText(0, window_.session().describe(p.e));
            e->setData(0, kElementRole, p.id);
        }
    }
    root->setExpanded(true);
    for (int i = 0; i < root->childCount(); ++i) {
        QTreeWidgetItem* band = root->child(i);
        // operator[] inserts false for a band not seen before, so a new band opens expanded.
        band->setExpanded(!collapsed_[band->data(0, kSectionRole).toInt()]);
    }
    blockSignals(false);
    // The nodes were recreated, so the selection colours must be applied again.
    markSelection();
}

void DesignerTree::markSelection() {
    const TPapir& papir = window_.papir();
    QTreeWidgetItemIterator it(this);
    for (; *it; ++it) {
        const QVariant id = (*it)->data(0, kElementRole);
        // The root and band nodes have no element id and are skipped.
        if (!id.isValid()) continue;
        (*it)->setForeground(0, papir.isSelected(id.toInt()) ? QBrush(Qt::red) : QBrush());
    }
}

QTreeWidgetItem* DesignerTree::elementNode(int id) const {
    // The iterator needs a non-const tree; nothing in the tree is changed.
    QTreeWidgetItemIterator it(const_cast<DesignerTree*>(this));
    for (; *it; ++it)
        if ((*it)->data(0, kElementRole).toInt() == id && (*it)->data(0, kElementRole).isValid())
            return *it;
    return nullptr;
}

QTreeWidgetItem* DesignerTree::bandNode(int section) const {
    QTreeWidgetItemIterator it(const_cast<DesignerTree*>(this));
    for (; *it; ++it)
        if ((*it)->data(0, kSectionRole).isValid() &&
            (*it)->data(0, kSectionRole).toInt() == section)
            return *it;
    return nullptr;
}

void DesignerTree::clicked(QTreeWidgetItem* item) {
    // Clicks on the root or a band node leave the selection alone.
    const QVariant id = item ? item->data(0, kElementRole) : QVariant();
    if (!id.isValid()) return;
    TPapir& papir = window_.papir();
    // itemClicked carries no event, so the modifiers are read from the application: Ctrl toggles
    // the element, Shift adds it, otherwise it becomes the only one selected.
    const Qt::KeyboardModifiers m = QApplication::keyboardModifiers();
    if (m & Qt::ControlModifier)
        papir.selectToggle(id.toInt());
    else if (m & Qt::ShiftModifier)
        papir.selectAdd(id.toInt());
    else
        papir.selectOnly(id.toInt());
    window_.selectionChanged();
}

void DesignerTree::doubleClicked(QTreeWidgetItem* item) {
    if (!item) return;
    if (item->data(0, kElementRole).isValid())
        window_.elementDoubleClicked(item->data(0, kElementRole).toInt());
    else if (item->data(0, kSectionRole).isValid())
        window_.bandDoubleClicked(item->data(0, kSectionRole).toInt());
}

void DesignerTree::keyPressEvent(QKeyEvent* event) {
    // The window sees the key first; only keys it does not handle reach the tree's own navigation.
    if (!window_.sheetKey(event)) QTreeWidget::keyPressEvent(event);
}

} // namespace brix::report
