/*
 * Shows a modal product picker whose grid is fed by a paged table model. OkClick builds a query
 * from the four trimmed boxes through SestavDotazVyrSQL, and QVyr::open reads its first page of 64
 * rows. Further pages come through fetchMore as the view scrolls, or through radek when a page
 * dropped from the cache is shown again. The column names are taken from the query text and turned
 * into headings. After an accepted run the caller reads the chosen row's key through vybranyKlic,
 * and RychleHledaniVyrobku closes the query afterwards.
 */
#include "formul_vyr_sql.h"

#include "platform.h"
#include "query.h"
#include "storage_error.h"
#include "vyrobky.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

namespace brix {

namespace {
// Rows per page, used in three ways: the LIMIT of every page read, the divisor that maps a row to
// its page, and the test for the last page, which holds fewer rows than this.
constexpr int kStrana = 64;
} // namespace

QVyr::QVyr(Database& db, QObject* parent) : QAbstractTableModel(parent), db_(db) {}

QVyr::~QVyr() = default;

// The reset brackets every state change, so the view drops its old rows. On a storage error the
// model stays inactive with zero rows and the error is shown, but the column names already come
// from the new query.
void QVyr::open(const DotazVyrSQL& dotaz) {
    beginResetModel();
    dotaz_ = dotaz;
    stranky_.clear();
    precteno_ = 0;
    aktivni_ = false;
    pocet_ = 0;
    vycerpano_ = true;
    // The column names are the query text after its first 7 characters, up to the first "\nFROM ",
    // split at ", ". For "SELECT ObjCis, Nazev\nFROM ..." this gives ObjCis and Nazev.
    const qsizetype od = dotaz.sql.indexOf(QLatin1String("\nFROM "));
    sloupce_ = dotaz.sql.mid(7, od - 7).split(QLatin1String(", "));
    try {
        const QVector<QVector<QVariant>> prvni = prectiStranku(0);
        pocet_ = int(prvni.size());
        // A full first page of 64 rows leaves more to fetch; a first page of 30 rows marks the
        // query as read to its end.
        vycerpano_ = pocet_ < kStrana;
        stranky_.insert(0, prvni);
        aktivni_ = true;
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
    }
    endResetModel();
}

void QVyr::close() {
    beginResetModel();
    aktivni_ = false;
    pocet_ = 0;
    vycerpano_ = true;
    stranky_.clear();
    endResetModel();
}

int QVyr::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : pocet_;
}

int QVyr::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(sloupce_.size());
}

bool QVyr::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && aktivni_ && !vycerpano_;
}

// Appends the next page after the rows already read: with 128 rows read it asks for page 2, at
// offset 128. A failed read stops all further fetching. An empty page ends fetching without
// inserting any rows.
void QVyr::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    QVector<QVector<QVariant>> radky;
    try {
        radky = prectiStranku(pocet_ / kStrana);
    } catch (const StorageError& e) {
        vycerpano_ = true;
        Platform::current().error(e.message());
        return;
    }
    vycerpano_ = radky.size() < kStrana;
    if (radky.isEmpty()) return;
    beginInsertRows(QModelIndex(), pocet_, pocet_ + int(radky.size()) - 1);
    // The cache is bounded: past 16 pages every cached page is dropped and only the new one is
    // kept. radek reads any dropped page again when the grid asks for one of its rows.
    if (stranky_.size() > 16) stranky_.clear();
    stranky_.insert(pocet_ / kStrana, radky);
    pocet_ += int(radky.size());
    endInsertRows();
}

// One page of the query's rows, in its order; a storage error is raised. The page's statement
// is the query's own, prepared once while its text stays; the page is bound.
QVector<QVector<QVariant>> QVyr::prectiStranku(int strana) const {
    // The query object is made on first use and reused by every later page. Its text and
    // parameters are set again on each read, so a new dotaz_ takes effect at the next page.
    if (!cteni_) cteni_ = std::make_unique<Query>(db_, QString(), QStringLiteral("Ciselnik"));
    cteni_->setSql(dotaz_.sql + QStringLiteral(" LIMIT :SQLPOCET OFFSET :SQLOD"));
    cteni_->clearParams();
    for (const auto& [jmeno, hodnota] : dotaz_.parametry)
        cteni_->setParam(jmeno, hodnota);
    cteni_->setParam(QStringLiteral("SQLPOCET"), kStrana);
    // The offset is the page number times 64, so page 3 starts at row 192.
    cteni_->setParam(QStringLiteral("SQLOD"), strana * kStrana);
    cteni_->open();
    QVector<QVector<QVariant>> radky = cteni_->rows();
    cteni_->close();
    // Counts every page read, re-reads of dropped pages included; pagesRead() reports it.
    ++precteno_;
    return radky;
}

// Maps a row to its page and its place in that page: row 130 is page 2, index 2. A row outside
// 0..pocet_-1, or an inactive model, gives null.
const QVector<QVariant>* QVyr::radek(int row) const {
    if (!aktivni_ || row < 0 || row >= pocet_) return nullptr;
    const int s = row / kStrana;
    auto it = stranky_.find(s);
    if (it == stranky_.end()) {
        // A page dropped earlier, read again as the grid shows it.
        QVector<QVector<QVariant>> radky;
        try {
            radky = prectiStranku(s);
        } catch (const StorageError&) {
        }
        // When the re-read raises a storage error, the page is cached empty, so its rows give null
        // and show no values.
        if (stranky_.size() > 16) stranky_.clear();
        it = stranky_.insert(s, radky);
    }
    const int i = row % kStrana;
    // A short last page can leave i past the page's end; that row then has no data.
    return i < it->size() ? &(*it)[i] : nullptr;
}

QVariant QVyr::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole) return {};
    const QVector<QVariant>* r = radek(index.row());
    if (!r || index.column() >= r->size()) return {};
    return (*r)[index.column()];
}

// Headings come from PopisekPoleVyrobku for each parsed column name. Other roles, the vertical
// header and sections past the names fall back to the base class.
QVariant QVyr::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section >= sloupce_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return PopisekPoleVyrobku(sloupce_[section]);
}

// The dialog filters every box and the grid, and eventFilter gives Enter and Escape their meaning.
// It also filters the grid's viewport for resizes, so the columns are fitted again. Ok is not
// auto-default, which leaves Enter to eventFilter.
TFormulVyrSQL::TFormulVyrSQL(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("TFormulVyrSQL"));
    setWindowTitle(QStringLiteral("Výběr výrobku"));
    auto* l = new QGridLayout(this);
    const auto box = [&](int sloupec, const QString& popis) {
        l->addWidget(new QLabel(popis, this), 0, sloupec);
        auto* e = new QLineEdit(this);
        l->addWidget(e, 1, sloupec);
        e->installEventFilter(this);
        return e;
    };
    EditKlic = box(0, KlicVyrobku());
    EditNazev = box(1, QStringLiteral("Název"));
    EditKO1 = box(2, QStringLiteral("Kódové označ.1"));
    EditKO2 = box(3, QStringLiteral("Kódové označ.2"));
    ButtonOk = new QPushButton(QStringLiteral("&Ok"), this);
    ButtonOk->setAutoDefault(false);
    l->addWidget(ButtonOk, 1, 4);
    connect(ButtonOk, &QPushButton::clicked, this, [this] { OkClick(); });
    QVyr_ = new QVyr(db_, this);
    GridVyr = new QTableView(this);
    GridVyr->setModel(QVyr_);
    GridVyr->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridVyr->setSelectionMode(QAbstractItemView::SingleSelection);
    GridVyr->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridVyr->verticalHeader()->setDefaultSectionSize(18);
    GridVyr->installEventFilter(this);
    connect(GridVyr, &QTableView::doubleClicked, this, [this] { accept(); });
    l->addWidget(GridVyr, 2, 0, 1, 5);
    GridVyr->viewport()->installEventFilter(this);
    resize(1100, 480);
}

// The query's columns as wide as their values need; the name takes what the window leaves, and
// never less than 40 characters or its longest value read, so that names that differ only at
// their end ("… 0,7 l", "… 4 l") can be told apart.
void TFormulVyrSQL::upravSloupce() {
    // Nothing is fitted before a query is open, or with fewer than two columns, because column 1
    // is the one that takes the remaining width.
    if (!QVyr_->active() || QVyr_->columnCount() < 2) return;
    const QFontMetrics fm = GridVyr->fontMetrics();
    const int znak = fm.averageCharWidth();
    const int okraj = 12;
    const QHeaderView* hlavicka = GridVyr->horizontalHeader();
    const auto nadpis = [&](int c) {
        return hlavicka->fontMetrics().horizontalAdvance(
                   QVyr_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) +
               2 * okraj;
    };
    int ostatni = 0;
    for (int c = 0; c < QVyr_->columnCount(); ++c) {
        if (c == 1) continue;
        // Every column except the name gets its heading's width plus 24 pixels, and at least ten
        // average characters plus 12. With 7-pixel characters that floor is 82.
        const int sirka = std::max(nadpis(c), 10 * znak + okraj);
        GridVyr->setColumnWidth(c, sirka);
        ostatni += sirka;
    }
    int nazev = 40 * znak;
    for (int r = 0; r < QVyr_->rowCount(); ++r)
        nazev = std::max(nazev, fm.horizontalAdvance(QVyr_->data(QVyr_->index(r, 1)).toString()));
    GridVyr->setColumnWidth(1, std::max(nazev + okraj, GridVyr->viewport()->width() - ostatni));
}

void TFormulVyrSQL::priprav(const QString& klic, const QString& nazev) {
    for (QLineEdit* e : {EditKlic, EditNazev, EditKO1, EditKO2})
        e->clear();
    EditKlic->setText(klic);
    EditNazev->setText(nazev);
    QVyr_->close();
}

// The first row is made current, so Enter in the grid can choose it at once.
void TFormulVyrSQL::OkClick() {
    QVyr_->open(SestavDotazVyrSQL(KlicVyrobku(), EditKlic->text().trimmed(),
                                  EditNazev->text().trimmed(), EditKO1->text().trimmed(),
                                  EditKO2->text().trimmed()));
    if (QVyr_->rowCount() > 0) GridVyr->setCurrentIndex(QVyr_->index(0, 0));
    upravSloupce();
    GridVyr->setFocus();
}

// A key that is blank after trimming counts as no choice.
std::optional<QString> TFormulVyrSQL::vybranyKlic() const {
    const QModelIndex i = GridVyr->currentIndex();
    if (!QVyr_->active() || !i.isValid()) return std::nullopt;
    const QString k = QVyr_->data(QVyr_->index(i.row(), 0)).toString().trimmed();
    if (k.isEmpty()) return std::nullopt;
    return k;
}

bool TFormulVyrSQL::eventFilter(QObject* watched, QEvent* event) {
    // Fitting the columns on each viewport resize keeps the name column filling the width the
    // other columns leave.
    if (watched == GridVyr->viewport() && event->type() == QEvent::Resize) upravSloupce();
    if (event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Escape) {
            reject();
            return true;
        }
        // Enter in the grid closes the dialog only when a row with a key is current. Enter in any
        // other watched widget runs the query. Both are consumed, so the dialog's own key handling
        // does not act as well.
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (watched == GridVyr) {
                if (vybranyKlic()) accept();
            } else {
                OkClick();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormulVyrSQL::showEvent(QShowEvent* event) {
    // The dialog is placed only on its first show; later shows leave it where it is.
    if (!umisteno_) {
        // As wide as the screen allows (up to the size it was made with), centred.
        umisteno_ = true;
        placeForm(*this, size(), parentWidget());
    }
    QDialog::showEvent(event);
    // Before a query is open, the key box takes the focus; once OkClick has run, the grid keeps
    // it.
    if (!QVyr_->active()) EditKlic->setFocus();
}

std::optional<QString> RychleHledaniVyrobku(TFormulVyrSQL& form, const QString& text,
                                            bool poKlici) {
    // The trimmed text goes to exactly one of the key and name boxes; the other box is left empty.
    form.priprav(poKlici ? text.trimmed() : QString(), poKlici ? QString() : text.trimmed());
    // A blank text opens the dialog with an empty grid, for the user to type in.
    if (!text.trimmed().isEmpty()) form.OkClick();
    const int r = Platform::current().execModal(form);
    std::optional<QString> klic = r == QDialog::Accepted ? form.vybranyKlic() : std::nullopt;
    // The query is closed after the key has been read, so the form holds no open rows before its
    // next use.
    form.query().close();
    return klic;
}

} // namespace brix
