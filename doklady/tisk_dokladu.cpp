/*
 * Prepares the print of one document. The constructor checks the family prints and finds the
 * document and the number to print. It picks the variant and resolves the template file. It then
 * builds the master table (with its QR field), the report's settings and parameters, the detail
 * tables chained to the master or to earlier details, and the VAT recap. A step that fails stores
 * its reason in chyba_ and returns, leaving the report only partly set up, so callers must check
 * chyba() first.
 */
#include "tisk_dokladu.h"

#include "bridge.h"
#include "database.h"
#include "faktura.h"
#include "qr_platba.h"
#include "report_source.h"
#include "rodina.h"
#include "table.h"
#include "util/nastaveni.h"
#include "util/path_resolver.h"

namespace brix::doklad {

TiskDokladu::TiskDokladu(Database& db, const Rodina& rodina, int cislo,
                         const std::optional<QString>& varianta, const QString& sablona)
    : sestava_(std::make_unique<report::TSestava>()) {
    const PopisTisku& t = rodina.tisk;
    if (t.sablona.isEmpty() && sablona.isEmpty()) {
        chyba_ = QStringLiteral("Doklady rodiny %1 se netisknou.").arg(rodina.popis);
        return;
    }
    Table hlavicky(db, rodina.hlavicka);
    hlavicky.open();
    if (!hlavicky.findKey({cislo})) {
        chyba_ = QStringLiteral("Doklad číslo %1 neexistuje.").arg(cislo);
        return;
    }
    // The printed record: the document's, or its follow-up's whose number the header keeps.
    int tisteny = cislo;
    // With poleCisla set, the follow-up whose number that header field holds is printed; zero or
    // less is an error.
    if (!t.poleCisla.isEmpty()) {
        tisteny = int(sklad::cisloPole(hlavicky, t.poleCisla));
        if (tisteny <= 0) {
            chyba_ = QStringLiteral("Doklad číslo %1 nemá navazující doklad.").arg(cislo);
            return;
        }
    }
    // The variant comes from the caller when given. Otherwise it comes from the setting the family
    // points to, while VARTISKUCTUNASTAV is on or the family has no variant field. Otherwise it
    // comes from the header's variant field. With no caller value, the setting off and a variant
    // field set, the header field decides.
    QString v;
    if (varianta) {
        v = *varianta;
    } else if (t.nastaveniVarianty &&
               (nastaveniProgramu().VARTISKUCTUNASTAV || t.poleVarianty.isEmpty())) {
        v = nastaveniProgramu().*t.nastaveniVarianty;
    } else {
        v = sklad::textPole(hlavicky, t.poleVarianty);
    }
    // The variant is trimmed, so a blank variant gives the template name, the print suffix and
    // ".pts" alone.
    const QString jmeno = (sablona.isEmpty() ? t.sablona : sablona) + ZnTiskPripona() +
                          v.trimmed() + QStringLiteral(".pts");
    const ResolvedPath cesta = resolvePath(db.root(), jmeno);
    if (!cesta.ok() || !cesta.exists) {
        chyba_ = QStringLiteral("Předloha %1 neexistuje.").arg(jmeno);
        return;
    }
    sablona_ = cesta.path;

    auto master = std::make_unique<Table>(db, t.tabulka.isEmpty() ? rodina.hlavicka : t.tabulka);
    // The primary key is used, so the range below selects the printed number.
    master->setIndexName(QString());
    // The calculated field is added before the table opens. The lambda keeps its own copy of the
    // QR text, which stays empty when the invoice cannot be read.
    if (t.qrPlatba) {
        QString qr;
        faktura::CteniFaktur cteni(db);
        if (const std::optional<faktura::Faktura> f = cteni.nacti(tisteny))
            qr = faktura::QRPlatbaFaktury(*f, udajeFirmy());
        master->addCalculatedField({QStringLiteral("QRPlatba"), FieldKind::Text, 250});
        master->onCalcFields.add(
            [qr](Table& m) { m.field(QStringLiteral("QRPlatba")).setString(qr); });
    }
    master->open();
    master->setRange({tisteny}, {tisteny});
    master->first();
    if (!master->hasRecord()) {
        chyba_ = QStringLiteral("Doklad číslo %1 neexistuje.").arg(tisteny);
        return;
    }
    // The master is tabulky_[0], so the table of detail k sits at index k+1.
    zdroje_.push_back(std::make_unique<TableReportSource>(*master));
    tabulky_.push_back(std::move(master));
    report::TSestava& s = *sestava_;
    s.DataSource = zdroje_.front().get();
    s.TiskJedenZaznam = true;
    s.ReportDirIgnore = false;
    s.setReportDir(db.root());
    s.programDir = db.root();
    s.setReportName(sablona_);
    const QStringList firma = udajeFirmy().radky();
    // QStringList::value gives an empty text for a line number the company does not have, so the
    // parameter count stays fixed.
    for (int i : t.radkyFirmy)
        s.Parametry << firma.value(i);
    for (const QString& pole : t.poleParametru)
        s.Parametry << sklad::textPole(hlavicky, pole);
    for (const ParametrOdkazu& p : t.parametryOdkazu) {
        const qint64 odkaz = sklad::cisloPole(hlavicky, p.poleOdkazu);
        // A missing reference, or a record that cannot be found, adds no parameter, so the
        // parameters after it move up one place.
        if (odkaz <= 0) continue;
        Table odkazovana(db, p.tabulka);
        odkazovana.setIndexName(QString());
        odkazovana.open();
        if (odkazovana.findKey({odkaz})) s.Parametry << sklad::textPole(odkazovana, p.pole);
    }
    for (const DetailTisku& d : t.detaily) {
        auto tabulka = std::make_unique<Table>(db, d.tabulka);
        tabulka->setIndexName(QString());
        // A detail names the master with a negative number, or an earlier detail by its position.
        // That detail's table is found one slot further on, and its report detail at the same
        // position in detaily_.
        Table* nadrazena =
            d.master < 0 ? tabulky_.front().get() : tabulky_[size_t(d.master) + 1].get();
        tabulka->setMaster(nadrazena, d.poleMastera, d.poleDetailu);
        tabulka->open();
        zdroje_.push_back(std::make_unique<TableReportSource>(*tabulka));
        tabulky_.push_back(std::move(tabulka));
        auto detail = std::make_unique<report::TSestDetail>();
        detail->DataSource = zdroje_.back().get();
        detail->setMasterSestava(d.master < 0 ? static_cast<report::TSestavaTyp*>(&s)
                                              : detaily_[size_t(d.master)].get());
        detaily_.push_back(std::move(detail));
    }
    // The recap is added after the loop, so it does not shift the detail positions used above.
    if (t.rekapitulaceDph) pridejRekapitulaci(db, tisteny);
}

// Builds the VAT recap as an in-memory list with one row per rate of the invoice's summary. Celkem
// is base plus VAT: 1000 and 210 give 1210. Amounts are written with two decimals. An invoice that
// cannot be read gives a recap with no rows, still attached to the report.
void TiskDokladu::pridejRekapitulaci(Database& db, int cislo) {
    faktura::CteniFaktur cteni(db);
    const std::optional<faktura::Faktura> f = cteni.nacti(cislo);
    auto rekapitulace = std::make_unique<report::ListBridge>();
    for (const char* nazev : {"Sazba", "Zaklad", "DPH", "Celkem", "ZakladCizi", "DPHCizi"})
        rekapitulace->columns.push_back({QString::fromLatin1(nazev), report::ftFloat, {}});
    if (f) {
        auto cislo2 = [](const Decimal& d) {
            return report::TCalcType::ofNumber(d.toDouble(), d.toString(2));
        };
        for (const faktura::SazbaSouhrnu& r : faktura::Souhrn(*f).sazby)
            rekapitulace->rows.push_back(
                {report::TCalcType::ofNumber(r.sazba, QString::number(r.sazba)), cislo2(r.zaklad),
                 cislo2(r.dph), cislo2(r.zaklad + r.dph), cislo2(r.zakladCizi), cislo2(r.dphCizi)});
    }
    auto detail = std::make_unique<report::TSestDetail>();
    detail->DataSource = rekapitulace.get();
    detail->setMasterSestava(sestava_.get());
    zdrojeVypoctene_.push_back(std::move(rekapitulace));
    detaily_.push_back(std::move(detail));
}

// The members are then destroyed in reverse declaration order, after this body. The computed
// sources and the table sources therefore go before the tables they read.
TiskDokladu::~TiskDokladu() {
    // The details go before the report they belong to.
    detaily_.clear();
    sestava_.reset();
}

} // namespace brix::doklad
