/*
 * Drives a document's entry form for one family. The header cursor `h_` and the item cursor `p_`
 * come shared from the data module, private lookup cursors are cached per table address, and
 * pricing is delegated to the family's `CeneniDokladu`. A new header gets a proposed number from
 * `ZalozHlavicku`; `NovaHlavicka` checks that number in a transaction, saves the header and leaves
 * it in edit. Items are opened with `VlozPolozku` or `OpravPolozku`, recalculated through
 * `ceneni_`, and saved together with the header by `ClickUlozPol`. The flags `cisloEditovatelne_`,
 * `hlavickaZmenena_`, `novaUlozena_` and `rezim_` carry state between these calls, and every
 * storage failure rolls back and is reported through `ukazChybu`.
 */
#include "rizeni_dokladu.h"

#include "ceny_datacis.h"
#include "datacis.h"
#include "number_series.h"
#include "platform.h"
#include "rodina.h"
#include "storage_error.h"
#include "util/numeric.h"
#include "util/text_utils.h"
#include "varianty.h"

#include <QDateTime>

namespace brix::doklad {

namespace {

// Thin wrapper so the form code reads any table's field as text through `sklad::textPole`.
QString text(const Table& t, const QString& pole) {
    return sklad::textPole(t, pole);
}

void nastav(Table& t, const QString& pole, const QVariant& hodnota) {
    // An empty field name, or a field the table lacks, is skipped silently, so a family may leave
    // optional field names such as `poleVystaveni` empty.
    const int i = pole.isEmpty() ? -1 : t.fieldIndex(pole);
    if (i >= 0) t.setFieldValue(i, hodnota);
}

// True while the cursor holds unposted changes, that is, in edit or insert.
bool upravovana(const Table& t) {
    return t.state() == TableState::Edit || t.state() == TableState::Insert;
}

// What a storage failure of a save tells the user: the data module has shown the table's own
// message already (Abort); any other failure shows the engine's text.
void ukazChybu(const std::exception_ptr& e) {
    // Rethrowing lets the catch clauses pick the message by exception type.
    try {
        std::rethrow_exception(e);
    } catch (const Abort&) {
    } catch (const StorageError& s) {
        Platform::current().error(s.message());
    }
}

} // namespace

// The box's text parsed to an amount by `TextNaCastku`.
Decimal PoleVstupu::hodnota(const QString& pole) const {
    return TextNaCastku(text(pole));
}

CeneniDokladu::~CeneniDokladu() = default;

// Default pricing has no branch rebates: returning false makes `PrecenPodleOboru` cancel the
// item's edit.
bool CeneniDokladu::precenPodleOboru(RizeniDokladu&, PoleVstupu&) {
    return false;
}

// The default hooks do nothing; families with their own pricing override them.
void CeneniDokladu::pridejDPH(RizeniDokladu&, Table&, Decimal) {}

void CeneniDokladu::poUlozeniPolozky(RizeniDokladu&) {}

void CeneniDokladu::zapomen() {}

// ---- the controller ----------------------------------------------------------------------------

RizeniDokladu::RizeniDokladu(TDataCis& dm, const Rodina& rodina, CenyDataCis& ceny,
                             VyberVyrobku& vyber, const NastaveniProgramu& nastaveni,
                             const sklad::NastaveniPohybu& posilani)
    : dm_(dm), rodina_(rodina), ceny_(ceny), vyber_(vyber), n_(nastaveni), posilani_(posilani),
      h_(&TDataCis::sdilena(dm.tabulka(rodina.hlavicka), rodina.hlavicka)),
      p_(&TDataCis::sdilena(dm.tabulka(rodina.polozky), rodina.polozky)),
      ceneni_(rodina.vstup.ceneni()),
      kontext_(std::make_unique<sklad::KontextPohybu>(dm.database(), posilani)) {}

RizeniDokladu::~RizeniDokladu() = default;

const VlastnostiDokladu& RizeniDokladu::vlastnosti() const {
    return rodina_.vstup;
}

// Each address gets one cursor, made on first use and kept in `soukrome_`, with the empty index
// name selecting the primary key. It is reopened if closed, and every call clears the range a
// previous caller left, so a caller sets its own range after each call.
Table& RizeniDokladu::soukroma(const QString& adresa) const {
    auto& t = soukrome_[adresa];
    if (!t) {
        t = std::make_unique<Table>(dm_.database(), adresa);
        t->setIndexName(QString());
    }
    if (!t->active()) t->open();
    t->cancelRange();
    return *t;
}

bool RizeniDokladu::uzavren() const {
    // Status "2" marks a closed document.
    return text(*h_, QStringLiteral("STAV")) == QLatin1String("2");
}

bool RizeniDokladu::jenCeny() const {
    // A closed document whose family allows it may still have its prices edited.
    return rodina_.vstup.uzavrenyJenCeny && uzavren();
}

const QString& RizeniDokladu::typUctu() const {
    // A type chosen for this form overrides the family's.
    return typUctu_.isEmpty() ? rodina_.typUctu : typUctu_;
}

// The first kind listed under the document type, or empty when the type has none.
QString RizeniDokladu::prvniDruh() const {
    Table& druhy = soukroma(QStringLiteral("Ciselnik\\Druhy_uctu"));
    druhy.setRange({typUctu()}, {typUctu()});
    druhy.first();
    return druhy.hasRecord() ? text(druhy, QStringLiteral("Druh")) : QString();
}

bool RizeniDokladu::existujeDoklad(int cislo) const {
    // Looks the number up on a private cursor so the position of `h_` is left alone.
    return soukroma(rodina_.hlavicka).findKey({cislo});
}

bool RizeniDokladu::maPolozky(int cislo) const {
    Table& polozky = soukroma(rodina_.polozky);
    polozky.setRange({cislo}, {cislo});
    polozky.first();
    return polozky.hasRecord();
}

// ---- header ------------------------------------------------------------------------------------

void RizeniDokladu::ZalozHlavicku(const QString& vystavil) {
    Table& rady = *dm_.TableCisUctu;
    if (!rady.active()) rady.open();
    // The number series proposes the next number for the type and default kind; a result of zero
    // or less leaves `CIS_UCTU` as the insert set it.
    const qint64 cislo = DalsiCisloUctu(rady, typUctu(), vychoziDruh_, -1);
    h_->insert();
    if (cislo > 0) nastav(*h_, QStringLiteral("CIS_UCTU"), cislo);
    nastav(*h_, QStringLiteral("Vystavil"), vystavil);
    nastav(*h_, QStringLiteral("STAV"), QStringLiteral("0"));
    // Midnight of today, for both the issue date and the fulfilment date.
    const QDateTime dnes(QDate::currentDate(), QTime(0, 0));
    nastav(*h_, rodina_.poleVystaveni, dnes);
    nastav(*h_, rodina_.polePlneni, dnes);
    nastav(*h_, QStringLiteral("DRUH"), vychoziDruh_);
    // The family's fixed header values are applied after the defaults, so they can override STAV
    // or DRUH.
    for (const auto& [pole, hodnota] : rodina_.novaHlavicka)
        nastav(*h_, pole, hodnota);
    // The chosen type is written only when the family's price descriptor names a field for it.
    if (!typUctu_.isEmpty() && rodina_.ceny && !rodina_.ceny->pole.TypDruhu.isEmpty())
        nastav(*h_, rodina_.ceny->pole.TypDruhu, typUctu_);
    // The number stays editable until the first save, which goes through `NovaHlavicka`.
    cisloEditovatelne_ = true;
    hlavickaZmenena_ = false;
}

// The checks of a new number and the save of its header are one write transaction: another
// workstation's document (its header, or items it saved under the number) is either all there
// when this one looks, or not at all, so a number it took is stepped over and never refused.
bool RizeniDokladu::NovaHlavicka() {
    // A header that is no longer in insert was saved already; it counts as done only once its
    // number is fixed.
    if (h_->state() != TableState::Insert) return !cisloEditovatelne_;
    // The entered values survive: the header is made again under the free number.
    QVector<std::pair<int, QVariant>> zadane;
    // Calculated fields are skipped because they cannot be set.
    for (int i = 0; i < h_->fieldCount(); ++i)
        if (!h_->isCalculated(i)) zadane.push_back({i, h_->fieldValue(i)});
    int cislo = int(sklad::cisloPole(*h_, QStringLiteral("CIS_UCTU")));
    const QString druh = text(*h_, QStringLiteral("DRUH"));
    h_->cancel();
    // A number of zero or less saves nothing.
    if (cislo <= 0) return false;
    QStringList zpravy;
    bool polozky = false;
    try {
        Database::Transaction tr(dm_.database());
        // Each taken number adds one message and the number steps on; for example, with 5 and 6
        // stored, entering 5 gives two messages and ends at 7.
        while (existujeDoklad(cislo)) {
            zpravy << texty::UcetExistuje;
            ++cislo;
        }
        // Only a warning: entering 10 while 9 is missing still saves 10.
        if (cislo > 1 && !existujeDoklad(cislo - 1))
            zpravy << QStringLiteral("Číslo účtu :(%1) neexistuje, přerušená číselná řada")
                          .arg(cislo - 1);
        // Items stored under the number without a header block the save.
        polozky = maPolozky(cislo);
        h_->insert();
        for (const auto& [i, hodnota] : zadane)
            h_->setFieldValue(i, hodnota);
        nastav(*h_, QStringLiteral("CIS_UCTU"), cislo);
        nastav(*h_, QStringLiteral("DRUH"), druh.isEmpty() ? vychoziDruh_ : druh);
        nastav(*h_, QStringLiteral("STAV"), QStringLiteral("0"));
        // Only without orphan items is the header posted, the number recorded in the series, and
        // the transaction committed. Otherwise the transaction ends uncommitted and `h_` stays in
        // insert.
        if (!polozky) {
            h_->post();
            Table& rady = *dm_.TableCisUctu;
            if (!rady.active()) rady.open();
            DalsiCisloUctu(rady, typUctu(), text(*h_, QStringLiteral("DRUH")), cislo);
            tr.commit();
        }
    } catch (...) {
        // Leaving insert here drops the entered values.
        if (h_->state() != TableState::Browse) h_->cancel();
        ukazChybu(std::current_exception());
        return false;
    }
    // Messages are shown only after the transaction has ended.
    Platform& ui = Platform::current();
    for (const QString& z : zpravy)
        ui.information(z);
    if (polozky) {
        // Items of no header hold the number: the header stays in insert for another number.
        ui.error(texty::MaPolozky);
        return false;
    }
    // The saved header goes back into edit, so later changes are posted with the next item or the
    // next document save.
    h_->edit();
    NastavZaokrouhleni();
    cisloEditovatelne_ = false;
    // Marks the header for `smazNovouHlavicku` in case the user leaves without saving anything.
    novaUlozena_ = true;
    return true;
}

// A header NovaHlavicka saved that the user leaves without saving anything is taken back.
bool RizeniDokladu::smazNovouHlavicku() {
    // Inside one transaction: items stored under the number keep the header, and a header that is
    // already gone counts as removed.
    const int cislo = int(sklad::cisloPole(*h_, QStringLiteral("CIS_UCTU")));
    try {
        Database::Transaction tr(dm_.database());
        if (maPolozky(cislo)) return false;
        Table& h = soukroma(rodina_.hlavicka);
        if (!h.findKey({cislo})) return true;
        h.remove();
        tr.commit();
    } catch (...) {
        ukazChybu(std::current_exception());
        return false;
    }
    // Refreshing drops the deleted record from the shared cursor.
    h_->refresh();
    return true;
}

bool RizeniDokladu::NastavZaokrouhleni() {
    return ceneni_->nastavZaokrouhleni(*this);
}

// Inside the caller's transaction: a header not saved yet takes a number no stored document
// has, and the number is recorded.
void RizeniDokladu::prvniUlozeniHlavicky(QStringList& zpravy) {
    // The same stepping over taken numbers as in `NovaHlavicka`, without its gap or orphan-item
    // checks.
    if (h_->state() == TableState::Insert) {
        int cislo = int(sklad::cisloPole(*h_, QStringLiteral("CIS_UCTU")));
        while (existujeDoklad(cislo)) {
            zpravy << texty::UcetExistuje;
            ++cislo;
        }
        nastav(*h_, QStringLiteral("CIS_UCTU"), cislo);
    }
    const int cislo = int(sklad::cisloPole(*h_, QStringLiteral("CIS_UCTU")));
    // Posts both a new header and an edited one.
    if (upravovana(*h_)) h_->post();
    Table& rady = *dm_.TableCisUctu;
    if (!rady.active()) rady.open();
    // The series records the final number under the header's kind.
    if (cislo > 0) DalsiCisloUctu(rady, typUctu(), text(*h_, QStringLiteral("DRUH")), cislo);
}

bool RizeniDokladu::UlozDoklad() {
    // The number is settled first, so any item saved afterwards gets the stored number.
    if (cisloEditovatelne_ && !NovaHlavicka()) {
        Platform::current().information(texty::NelzeUlozit);
        return false;
    }
    if (upravovana(*p_)) {
        // A new item with no product chosen (`Cis_Vyr` 0) is dropped instead of saved.
        if (rezim_ == Rezim::Nova && sklad::cisloPole(*p_, QStringLiteral("Cis_Vyr")) == 0)
            ZrusPolozku();
        else if (!ClickUlozPol(poleZPolozky()))
            return false;
    }
    QStringList zpravy;
    try {
        Database::Transaction tr(dm_.database());
        prvniUlozeniHlavicky(zpravy);
        tr.commit();
    } catch (...) {
        ukazChybu(std::current_exception());
        return false;
    }
    for (const QString& z : zpravy)
        Platform::current().information(z);
    hlavickaZmenena_ = false;
    novaUlozena_ = false;
    return true;
}

bool RizeniDokladu::KontrolaHlavicky() {
    // There is nothing to check without a stored current header.
    if (h_->state() == TableState::Insert || !h_->active() || !h_->hasRecord()) return true;
    return ceneni_->kontrolaHlavicky(*this);
}

// With `zrusit` the form is left by cancelling: an open item is dropped after the user confirms,
// and a declined question keeps the form open. Otherwise only the header check runs, and its
// result is ignored.
bool RizeniDokladu::FormDeactivate(bool zrusit) {
    if (zrusit) {
        if (upravovana(*p_)) {
            if (!Platform::current().askYesNo(texty::SkoncitBezZaznamu)) return false;
            ZrusPolozku();
        }
        // Changes flagged in `hlavickaZmenena_` (warehouse, price type, recalculated totals) are
        // posted even on cancel; only an unflagged header is cancelled.
        if (hlavickaZmenena_ && h_->state() == TableState::Edit) {
            try {
                Database::Transaction tr(dm_.database());
                h_->post();
                tr.commit();
            } catch (...) {
                ukazChybu(std::current_exception());
            }
        } else {
            h_->cancel();
            // The result is ignored; a header with items stays.
            if (novaUlozena_) smazNovouHlavicku();
        }
        hlavickaZmenena_ = false;
        novaUlozena_ = false;
    }
    KontrolaHlavicky();
    return true;
}

// Every item of the document, each current in the item cursor for `krok` (false stops the walk).
void RizeniDokladu::kazdaPolozka(const std::function<bool()>& krok) {
    // The numbers are collected first and each item is then found by key, because `krok` saves and
    // moves `p_`. Items that have vanished meanwhile fail `findKey` and are skipped.
    std::vector<int> cisla;
    for (p_->first(); !p_->eof() && p_->hasRecord(); p_->next())
        cisla.push_back(int(sklad::cisloPole(*p_, QStringLiteral("PorCis"))));
    const qint64 cis = sklad::cisloPole(*h_, QStringLiteral("CIS_UCTU"));
    for (int c : cisla)
        if (p_->findKey({cis, c}) && !krok()) break;
}

bool RizeniDokladu::PrenosSkladu(const QString& kod, bool cilovy) {
    // A closed document accepts any code and changes nothing.
    if (uzavren()) return true;
    const VlastnostiDokladu& v = rodina_.vstup;
    if (cilovy && v.cilovySklad.pole.isEmpty()) return true;
    Table& sklady = soukroma(QStringLiteral("Ciselnik\\Sklady"));
    LocateOptions o;
    o.caseInsensitive = true;
    // The code is matched trimmed and case-insensitively; an unknown code returns false and leaves
    // the header untouched.
    if (!sklady.locate(QStringLiteral("Cis_Sklad"), {kod.trimmed()}, o)) return false;
    if (!upravovana(*h_)) h_->edit();
    nastav(*h_, cilovy ? v.cilovySklad.pole : v.poleSkladuHlavicky,
           sklady.field(QStringLiteral("Cis_Sklad")).value());
    // Copies the mapped warehouse fields, such as name and address, into the header, skipping
    // source fields the warehouse table lacks.
    for (const auto& [cil, zdroj] : cilovy ? v.cilovySklad.poleSkladu : v.poleSkladu)
        if (const int i = sklady.fieldIndex(zdroj); i >= 0) nastav(*h_, cil, sklady.fieldValue(i));
    hlavickaZmenena_ = true;
    // The price type and branch come from the one box the family prices by.
    if (cilovy != v.cenyPodleCiloveho || !v.cenyZeSkladu) return true;
    const QString druhCeny = text(*h_, QStringLiteral("Druh_Ceny"));
    const int obor = int(sklad::cisloPole(*h_, QStringLiteral("Cis_Obor")));
    // A warehouse without a price type of its own leaves the header's.
    const QString druhSkladu = text(sklady, QStringLiteral("Druh_Ceny"));
    if (!druhSkladu.isEmpty()) nastav(*h_, QStringLiteral("Druh_Ceny"), druhSkladu);
    // At least one stored item exists; for example, items 1 to 3 give 4.
    const bool polozky = dalsiPorCis() > 1;
    // Repricing happens only when the price type really changed, items exist, and the user agrees.
    if (text(*h_, QStringLiteral("Druh_Ceny")) != druhCeny && polozky &&
        Platform::current().askYesNo(texty::JinyObor))
        precenVse();
    const QString dc = text(*h_, QStringLiteral("Druh_Ceny")).toUpper();
    // For the VO and MO price types the branch also comes from the warehouse, and a changed branch
    // can reprice every item by its rebate.
    if (dc == QLatin1String("VO") || dc == QLatin1String("MO")) {
        if (!upravovana(*h_)) h_->edit();
        if (const int i = sklady.fieldIndex(QStringLiteral("cis_Obor")); i >= 0)
            nastav(*h_, QStringLiteral("Cis_Obor"), sklady.fieldValue(i));
        if (polozky && int(sklad::cisloPole(*h_, QStringLiteral("Cis_Obor"))) != obor &&
            Platform::current().askYesNo(texty::JinyObor)) {
            // Every item's price by the rebate of the new branch.
            kazdaPolozka([this] {
                PrecenPodleOboru();
                return true;
            });
            // Repricing posted the header through the saves, so it is put back into edit.
            if (!upravovana(*h_)) h_->edit();
        }
    }
    return true;
}

// Every item looked up again by its product key and saved with its new prices.
void RizeniDokladu::precenVse() {
    // An item that cannot be opened is skipped; one whose product is no longer found has its edit
    // cancelled. A failed save returns false and stops the walk.
    kazdaPolozka([this] {
        if (!OpravPolozku()) return true;
        if (!NactiVyrobek(text(*p_, posilani_.klicVyrobku), true)) {
            ZrusPolozku();
            return true;
        }
        return ClickUlozPol(poleZPolozky());
    });
    if (!upravovana(*h_)) h_->edit();
}

bool RizeniDokladu::ZvolenDruh() {
    // Rounding follows the kind and comes first; its failure rejects the kind.
    if (!NastavZaokrouhleni()) return false;
    if (!rodina_.vstup.druhCenyZDruhu) return true;
    Table& druhy = soukroma(QStringLiteral("Ciselnik\\Druhy_uctu"));
    // A kind missing from the catalogue leaves the price type as it is.
    if (!druhy.findKey({typUctu(), text(*h_, QStringLiteral("DRUH"))})) return true;
    const QString stary = text(*h_, QStringLiteral("Druh_Ceny"));
    const QString novy = text(druhy, QStringLiteral("Druh_ceny"));
    // The user is told only when a non-empty, different price type is replaced.
    if (!stary.isEmpty() && stary != novy)
        Platform::current().information(
            QStringLiteral("Měním druh ceny z \"%1\"na \"%2").arg(stary, novy),
            QStringLiteral("Info"));
    if (!upravovana(*h_)) h_->edit();
    nastav(*h_, QStringLiteral("Druh_Ceny"), novy);
    hlavickaZmenena_ = true;
    return true;
}

bool RizeniDokladu::ZmenaDruhuCeny() {
    // The question is asked only when the family wants it, the document is open, and stored items
    // exist.
    if (!rodina_.vstup.otazkaDruhuCeny || uzavren() || dalsiPorCis() <= 1) return false;
    if (!Platform::current().askYesNo(texty::ZmenaDruhuCeny)) return false;
    precenVse();
    return true;
}

// ---- items -------------------------------------------------------------------------------------

int RizeniDokladu::dalsiPorCis() const {
    const int cislo = int(sklad::cisloPole(*h_, QStringLiteral("CIS_UCTU")));
    Table& polozky = soukroma(rodina_.polozky);
    polozky.setRange({cislo}, {cislo});
    // On the primary key the last record in the range has the highest `PorCis`: items 1, 2 and 5
    // give 6, and no items give 1.
    polozky.last();
    return polozky.hasRecord() ? int(sklad::cisloPole(polozky, QStringLiteral("PorCis"))) + 1 : 1;
}

void RizeniDokladu::pamatujPolozku() {
    const bool nova = p_->state() == TableState::Insert;
    // Pricing takes its snapshot of the item before editing; a new item starts from an original
    // quantity of zero.
    ceneni_->pamatujPolozku(*this, nova);
    puvodniMnozstvi_ = nova ? Decimal() : sklad::castkaPole(*p_, QStringLiteral("Mnozstvi"));
}

PoleVstupu RizeniDokladu::poleZPolozky() const {
    return ceneni_->poleZPolozky(*this);
}

QStringList RizeniDokladu::polaCeny() const {
    return ceneni_->polaCeny();
}

RizeniDokladu::PorCisVysledek RizeniDokladu::KeyPressPorCis(int porCis) {
    // Item numbers start at 1.
    if (porCis <= 0) {
        Platform::current().error(texty::PorCisKladne);
        return PorCisVysledek::Chyba;
    }
    // An open item is saved first; if that fails the key press changes nothing.
    if (upravovana(*p_) && !ClickUlozPol(poleZPolozky())) return PorCisVysledek::Chyba;
    const int cislo = int(sklad::cisloPole(*h_, QStringLiteral("CIS_UCTU")));
    // An existing number opens that item for edit; a free one starts a new item under it.
    if (p_->findKey({cislo, porCis})) {
        if (!OpravPolozku()) return PorCisVysledek::Chyba;
        return PorCisVysledek::Oprava;
    }
    VlozPolozku(porCis);
    return PorCisVysledek::Nova;
}

void RizeniDokladu::VlozPolozku(int porCis) {
    // If the open item cannot be saved, no new item is inserted.
    if (upravovana(*p_) && !ClickUlozPol(poleZPolozky())) return;
    p_->insert();
    // While the header is still in insert this number may change; `ulozPolozkuAHlavicku` copies it
    // again after the header is saved.
    nastav(*p_, QStringLiteral("CIS_UCTU"), h_->fieldValue(h_->fieldIndex("CIS_UCTU")));
    nastav(*p_, QStringLiteral("PorCis"), porCis);
    nastav(*p_, QStringLiteral("Stav"), QStringLiteral("P"));
    nastav(*p_, QStringLiteral("Druh_Pol"), QStringLiteral("N"));
    rezim_ = Rezim::Nova;
    pamatujPolozku();
}

bool RizeniDokladu::OpravPolozku() {
    // A closed document is editable only in price-only mode.
    if ((uzavren() && !jenCeny()) || !p_->hasRecord()) return false;
    p_->edit();
    rezim_ = Rezim::Oprava;
    pamatujPolozku();
    return true;
}

bool RizeniDokladu::NactiVyrobek(const QString& textVyrobku, bool poKlici) {
    if (!upravovana(*p_)) return false;
    // On success the product is expected to be current in `dm_.TableVyr`, from which the mapped
    // fields are copied.
    if (!vyber_.NajdiNeboVyberVyrobek(textVyrobku, poKlici)) return false;
    Table& vyr = *dm_.TableVyr;
    for (const auto& [pole, poleVyrobku] : rodina_.vstup.poleVyrobku)
        nastav(*p_, pole, vyr.fieldValue(vyr.fieldIndex(poleVyrobku)));
    // The item's warehouse is always the header's.
    nastav(*p_, QStringLiteral("Cis_Sklad"), text(*h_, rodina_.vstup.poleSkladuHlavicky));
    ceneni_->nactiVyrobek(*this);
    nastav(*p_, QStringLiteral("Druh_Pol"), text(vyr, QStringLiteral("Druh_Pol")));
    PrepocetHlavicky();
    return true;
}

void RizeniDokladu::PrepocetPolozky(const PoleVstupu& pole) {
    if (!upravovana(*p_)) p_->edit();
    ceneni_->prepocetPolozky(*this, pole);
}

void RizeniDokladu::PrepocetHlavicky() {
    // Any header recalculation flags the header as changed, so leaving by cancel still posts it.
    if (!upravovana(*h_)) h_->edit();
    ceneni_->prepocetHlavicky(*this, false);
    hlavickaZmenena_ = true;
}

void RizeniDokladu::vstupDoMnozstvi() {
    // Remembers the quantity on entering its box, so pricing can compare the new value with it.
    puvodniMnozstvi_ = sklad::castkaPole(*p_, QStringLiteral("Mnozstvi"));
}

void RizeniDokladu::opustenoPole(const QString& pole, const PoleVstupu& vstup) {
    if (!upravovana(*p_)) return;
    ceneni_->opusteno(*this, pole, vstup);
    PrepocetHlavicky();
    // After leaving the quantity box, the new value becomes the one that later changes are
    // compared with.
    if (pole.compare(QLatin1String("Mnozstvi"), Qt::CaseInsensitive) == 0)
        puvodniMnozstvi_ = sklad::castkaPole(*p_, QStringLiteral("Mnozstvi"));
}

// The item and the header in one transaction (the item's reservation with them, by the item
// table's rules). A failure rolls both back and the cursors show what is stored.
bool RizeniDokladu::ulozPolozkuAHlavicku() {
    // Only after the item was posted are the cursors reset on failure; a failure before that
    // leaves the item open for correction.
    bool polozkaUlozena = false;
    QStringList zpravy;
    try {
        Database::Transaction tr(dm_.database());
        if (h_->state() == TableState::Insert) {
            prvniUlozeniHlavicky(zpravy);
            // The header number may have stepped over taken numbers, so the item takes the final
            // one.
            nastav(*p_, QStringLiteral("CIS_UCTU"), h_->fieldValue(h_->fieldIndex("CIS_UCTU")));
        }
        if (upravovana(*p_)) {
            p_->post();
            polozkaUlozena = true;
            // The pricing hook runs inside the same transaction, so its writes roll back with the
            // item.
            ceneni_->poUlozeniPolozky(*this);
        }
        if (upravovana(*h_)) h_->post();
        tr.commit();
    } catch (...) {
        if (polozkaUlozena) {
            h_->cancel();
            h_->refresh();
            p_->refresh();
            rezim_ = Rezim::Prohlizeni;
        }
        // Drops what pricing remembered about the failed save.
        ceneni_->zapomen();
        ukazChybu(std::current_exception());
        return false;
    }
    for (const QString& z : zpravy)
        Platform::current().information(z);
    rezim_ = Rezim::Prohlizeni;
    novaUlozena_ = false;
    return true;
}

bool RizeniDokladu::ClickUlozPol(const PoleVstupu& pole) {
    // Nothing open counts as saved.
    if (!upravovana(*p_)) return true;
    ceneni_->predUlozenim(*this, pole);
    PrepocetHlavicky();
    return ulozPolozkuAHlavicku();
}

// A new item dropped before it was ever saved gives back the variant lines its dialog saved.
void RizeniDokladu::vratVariantyNove() {
    const QString& varianty = rodina_.vstup.varianty;
    // Only families with variant lines, and only items never posted, have lines to give back.
    if (varianty.isEmpty() || p_->state() != TableState::Insert) return;
    try {
        Database::Transaction tr(dm_.database());
        // Variant lines hold the document number as text.
        VratVariantyPolozky(dm_.database(), varianty,
                            QString::number(sklad::cisloPole(*p_, QStringLiteral("CIS_UCTU"))),
                            int(sklad::cisloPole(*p_, QStringLiteral("PorCis"))));
        tr.commit();
    } catch (...) {
        ukazChybu(std::current_exception());
    }
}

bool RizeniDokladu::ClickSmazatPol() {
    // Needs a stored item or a new one.
    if (!p_->hasRecord() && p_->state() != TableState::Insert) return false;
    // A closed document keeps its items (in price-only mode too).
    if (uzavren() && p_->state() != TableState::Insert) return false;
    if (!Platform::current().askYesNo(texty::SmazatPolozku)) return false;
    // A stored item is opened and snapshotted so pricing can take its share out of the header
    // totals.
    if (!upravovana(*p_)) {
        p_->edit();
        pamatujPolozku();
    }
    if (!upravovana(*h_)) h_->edit();
    ceneni_->prepocetHlavicky(*this, true);
    hlavickaZmenena_ = true;
    // A never-saved item is only cancelled; the header change stays pending.
    if (p_->state() == TableState::Insert) {
        vratVariantyNove();
        p_->cancel();
        rezim_ = Rezim::Prohlizeni;
        return true;
    }
    try {
        // The item's removal and the header's new totals are stored together or not at all.
        Database::Transaction tr(dm_.database());
        p_->remove();
        if (upravovana(*h_)) h_->post();
        tr.commit();
    } catch (...) {
        p_->cancel();
        h_->cancel();
        h_->refresh();
        p_->refresh();
        rezim_ = Rezim::Prohlizeni;
        ceneni_->zapomen();
        ukazChybu(std::current_exception());
        return false;
    }
    rezim_ = Rezim::Prohlizeni;
    return true;
}

void RizeniDokladu::ZrusPolozku() {
    // A new item takes its share out of the totals before it is cancelled. An edited item is
    // cancelled first, so the header is recalculated from its restored stored values. In browse
    // only the mode is reset.
    if (p_->state() == TableState::Insert) {
        if (!upravovana(*h_)) h_->edit();
        ceneni_->prepocetHlavicky(*this, true);
        vratVariantyNove();
        p_->cancel();
    } else if (p_->state() == TableState::Edit) {
        p_->cancel();
        PrepocetHlavicky();
    }
    rezim_ = Rezim::Prohlizeni;
}

Decimal RizeniDokladu::SpoctiDisponMn() {
    // Available quantity is stock minus reservations. With the setting it is summed over all
    // warehouses: rows 10/2 and 5/0 give 13.
    if (rodina_.vstup.disponibilniVsechSkladu) {
        // Every warehouse's stock row of the product.
        Table& zasoby = soukroma(QStringLiteral("Sklady\\SklZas"));
        const qint64 cisVyr = sklad::cisloPole(*p_, QStringLiteral("Cis_Vyr"));
        zasoby.setRange({cisVyr}, {cisVyr});
        Decimal soucet;
        for (zasoby.first(); !zasoby.eof() && zasoby.hasRecord(); zasoby.next())
            soucet += sklad::castkaPole(zasoby, QStringLiteral("SklZas_ks")) -
                      sklad::castkaPole(zasoby, QStringLiteral("Rezervace"));
        return soucet;
    }
    Decimal ks, rezervace;
    // Only the item's warehouse, through the movement context; unknown stock gives zero.
    if (!kontext_->stavZasoby(sklad::cisloPole(*p_, QStringLiteral("Cis_Vyr")),
                              text(*p_, QStringLiteral("Cis_Sklad")), &ks, nullptr, &rezervace))
        return Decimal();
    return ks - rezervace;
}

bool RizeniDokladu::ButtonPrecislujClick() {
    // Not while an item is open or the document is closed; the question is skipped when automatic
    // renumbering is set.
    if (upravovana(*p_)) return false;
    if (uzavren()) {
        Platform::current().warning(texty::UzavrenyUcet, caption::Varovani);
        return false;
    }
    if (!n_.AutPrecislPol && !Platform::current().askYesNo(texty::Precislovat)) return false;
    const int aktualni = p_->hasRecord() ? int(sklad::cisloPole(*p_, QStringLiteral("PorCis"))) : 0;
    std::vector<int> cisla;
    for (p_->first(); !p_->eof() && p_->hasRecord(); p_->next())
        cisla.push_back(int(sklad::cisloPole(*p_, QStringLiteral("PorCis"))));
    // With the setting, from the item before the current one, keeping its own number.
    size_t od = 0;
    int bezici = 1;
    // With the setting, items 1, 3 and 5 with 5 current move only 5 to 4, leaving the gap before
    // 3. Without it, 3 moves to 2 and 5 to 3. Every move goes downward in ascending order, so each
    // target number is already free.
    if (n_.AutPrecislPol && aktualni > 2) {
        for (size_t i = 1; i < cisla.size(); ++i)
            if (cisla[i] == aktualni) {
                od = i - 1;
                bezici = cisla[od];
            }
    }
    std::vector<std::pair<int, int>> presuny;
    for (size_t i = od; i < cisla.size(); ++i, ++bezici)
        if (cisla[i] != bezici) presuny.emplace_back(cisla[i], bezici);
    return presunPolozky(presuny);
}

// Each item of the first number takes the second, its sub-records with it, in the order given;
// one transaction.
bool RizeniDokladu::presunPolozky(const std::vector<std::pair<int, int>>& presuny) {
    // Sub-records move before their item; an item that is missing is skipped, but its sub-records
    // still move.
    const qint64 cislo = sklad::cisloPole(*h_, QStringLiteral("CIS_UCTU"));
    try {
        Database::Transaction tr(dm_.database());
        for (const auto& [z, na] : presuny) {
            posunPodrizene(cislo, z, na);
            if (!p_->findKey({cislo, z})) continue;
            p_->edit();
            nastav(*p_, QStringLiteral("PorCis"), na);
            p_->post();
        }
        tr.commit();
    } catch (...) {
        p_->cancel();
        p_->refresh();
        ukazChybu(std::current_exception());
        return false;
    }
    return true;
}

// The item's sub-records (components, surcharges, the family's variant lines) move with it; the
// variant lines keep the document number as text.
void RizeniDokladu::posunPodrizene(qint64 cislo, int z, int na) {
    // The family's sub-record tables plus its variant table.
    QStringList adresy = rodina_.vstup.podrizene;
    if (!rodina_.vstup.varianty.isEmpty()) adresy << rodina_.vstup.varianty;
    for (const QString& adresa : adresy) {
        Table& podrizene = soukroma(adresa);
        const int i = podrizene.fieldIndex(QStringLiteral("Cis_Uctu"));
        // Each table is filtered by the number in its own field type.
        const QVariant c = i >= 0 && podrizene.fieldDef(i).kind == FieldKind::Text
                               ? QVariant(QString::number(cislo))
                               : QVariant(cislo);
        podrizene.setRange({c, z}, {c, z});
        podrizene.first();
        // Each post moves the record out of the range, so the first record is read again until the
        // range is empty.
        while (!podrizene.isEmpty()) {
            podrizene.edit();
            nastav(podrizene, QStringLiteral("PorCis"), na);
            podrizene.post();
            podrizene.first();
        }
    }
}

bool RizeniDokladu::VlozPredPolozku() {
    if (uzavren()) {
        Platform::current().warning(texty::UzavrenyUcet, caption::Varovani);
        return false;
    }
    if (upravovana(*p_)) {
        Platform::current().warning(texty::JenUlozenePolozky, caption::Upozorneni);
        return false;
    }
    // Without items the new one is appended.
    if (!p_->hasRecord()) {
        VlozPolozku(dalsiPorCis());
        return upravovana(*p_);
    }
    const int aktualni = int(sklad::cisloPole(*p_, QStringLiteral("PorCis")));
    // From the last item back, so that each number is free when an item takes it.
    std::vector<std::pair<int, int>> presuny;
    // Walking from the last item down to the current one shifts each up by one: items 1 to 3 with
    // 2 current move 3 to 4, then 2 to 3, and the new item takes 2.
    for (p_->last(); !p_->bof() && p_->hasRecord(); p_->prior()) {
        const int c = int(sklad::cisloPole(*p_, QStringLiteral("PorCis")));
        if (c < aktualni) break;
        presuny.emplace_back(c, c + 1);
    }
    if (!presunPolozky(presuny)) return false;
    VlozPolozku(aktualni);
    return upravovana(*p_);
}

bool RizeniDokladu::PrecenPodleOboru() {
    if (uzavren() || !p_->hasRecord()) return false;
    // The item's value of the main product key field finds its product whichever field that is
    // (the order code alone would find nothing while products are keyed by number).
    const QString klic = text(*p_, posilani_.klicVyrobku);
    if (!dm_.NajdiVyrobek(klic)) {
        Platform::current().error(
            QStringLiteral("Výrobek \"%1\" nenalezen, cena se nepřepočítá").arg(klic));
        return false;
    }
    if (!upravovana(*p_) && !OpravPolozku()) return false;
    PoleVstupu pole = poleZPolozky();
    // When pricing declines, the item's changes are cancelled.
    if (!ceneni_->precenPodleOboru(*this, pole)) {
        ZrusPolozku();
        return false;
    }
    return ClickUlozPol(pole);
}

// Multiplies every stored item's prices by (100 + rate) / 100, so a rate of 21 gives 1.21. The
// product catalogue's rate is used, or the item's own when the product is gone. It works on the
// stored items through a private cursor, and together with the header totals it is one
// transaction.
bool RizeniDokladu::PridejDPH() {
    if (uzavren()) {
        Platform::current().warning(texty::UzavrenyUcet, caption::Varovani);
        return false;
    }
    NastavZaokrouhleni();
    const int cislo = int(sklad::cisloPole(*h_, QStringLiteral("CIS_UCTU")));
    try {
        Database::Transaction tr(dm_.database());
        Table& polozky = soukroma(rodina_.polozky);
        polozky.setRange({cislo}, {cislo});
        Table& vyrobky = soukroma(QStringLiteral("Ciselnik\\Vyrobky"));
        for (polozky.first(); !polozky.eof() && polozky.hasRecord(); polozky.next()) {
            // The item's own rate when its product is gone.
            Decimal sazba = sklad::castkaPole(polozky, QStringLiteral("DPH"));
            if (vyrobky.findKey({sklad::cisloPole(polozky, QStringLiteral("Cis_Vyr"))}))
                sazba = sklad::castkaPole(vyrobky, QStringLiteral("DPH"));
            polozky.edit();
            ceneni_->pridejDPH(*this, polozky, (Decimal(100) + sazba) / Decimal(100));
            polozky.post();
        }
        if (!upravovana(*h_)) h_->edit();
        ceneni_->souctyZPolozek(*this);
        h_->post();
        tr.commit();
    } catch (...) {
        // Only the header needs resetting; `p_` was not written.
        h_->cancel();
        h_->refresh();
        ceneni_->zapomen();
        ukazChybu(std::current_exception());
        return false;
    }
    // Reloads the shared item cursor so it shows the new prices.
    p_->refresh();
    return true;
}

} // namespace brix::doklad
