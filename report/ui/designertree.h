#pragma once
// The element tree of the designer ("ShowTree"): the report's description at the root, a node
// "Oddil: caption" per band in the sheet's order (bold; italic when hidden) and under it the
// band's elements in z-order by their descriptions, selected ones red. A band node keeps its
// expanded state across a rebuild. A click selects by the sheet's rules, Del deletes, a
// double-click opens the band settings or the element's properties.

#include <QTreeWidget>

#include <map>

namespace brix::report {

class TFormSestE;

class DesignerTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit DesignerTree(TFormSestE& window);

    void rebuild();
    // Only the marks of the selection.
    void markSelection();
    // The node of an element, or of a band (section code).
    QTreeWidgetItem* elementNode(int id) const;
    QTreeWidgetItem* bandNode(int section) const;

    static constexpr int kSectionRole = Qt::UserRole;
    static constexpr int kElementRole = Qt::UserRole + 1;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void clicked(QTreeWidgetItem* item);
    void doubleClicked(QTreeWidgetItem* item);
    TFormSestE& window_;
    std::map<int, bool> collapsed_; // band nodes the user closed, by section
};

} // namespace brix::report
