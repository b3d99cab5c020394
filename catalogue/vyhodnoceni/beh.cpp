/*
 * Runs one evaluation from start to finish. `SpustVyhodnoceni` holds a `StavTabulek` for the whole
 * run and turns storage and division-by-zero errors into messages. `behVyhodnoceni` asks each
 * kind's questions, fills the work table through `naplnSPrubehem`, orders it with `nastavPoradi`
 * and prints it with `TiskniVyhodnoceni`. It then writes the follow-ups: the customer price list
 * table, the workbooks and the stock text file. Workbooks are written by `zapisSesit` and opened
 * through the context's opener or the platform. The work table is owned by a `unique_ptr` local to
 * `behVyhodnoceni`, so it goes when that function returns.
 */
#include "beh.h"

#include "codec.h"
#include "export/table_export.h"
#include "formats/xlsx_export.h"
#include "platform.h"
#include "report_source.h"
#include "sestava.h"
#include "storage_error.h"
#include "table.h"
#include "util/path_resolver.h"
#include "vstup/tisk_seznamu.h"

#include <QDir>

namespace brix::vyhodnoceni {

namespace {

// A work table's records in the reverse order of its index: the ABC analysis prints the
// largest issues first from an ascending index.
class ObracenyZdroj : public TableReportSource {
public:
    using TableReportSource::TableReportSource;
    // The array is indexed by the direction's numeric value, so it depends on the order of
    // `TStepDir`'s values. The report's first step reads the table's last record.
    report::TStepResult step(report::TStepDir dir) override {
        static const report::TStepDir opak[] = {report::sdLast, report::sdNext, report::sdPrior,
                                                report::sdFirst};
        const report::TStepResult r = TableReportSource::step(opak[dir]);
        // `srBegin` and `srEnd` are swapped, so reaching the table's start reads as the report's
        // end. No other bit of the table's result is passed on.
        return (r & report::srBegin ? report::srEnd : 0) |
               (r & report::srEnd ? report::srBegin : 0);
    }
};

// A context opener takes precedence. Otherwise the platform opens the document, and if it cannot,
// the user is told the workbook was saved; the file stays on disk.
void otevriSesit(Kontext& k, const QString& cesta) {
    if (k.otevriSesit) {
        k.otevriSesit(cesta);
        return;
    }
    if (!Platform::current().openDocument(cesta))
        Platform::current().error(
            QStringLiteral("Sešit %1 byl uložen, ale žádná aplikace jej neotevřela.").arg(cesta));
}

// Answers false after showing the writer's message. The callers here ignore the answer, so a
// failed workbook never stops the run or changes its result.
bool sesit(Kontext& k, Table& t, const QString& jmeno, bool tabulkovy,
           const QString& seznamPoli = QString()) {
    QString chyba;
    const QString cesta = zapisSesit(t, jmeno, tabulkovy, seznamPoli, &chyba);
    if (cesta.isEmpty()) {
        Platform::current().error(chyba);
        return false;
    }
    otevriSesit(k, cesta);
    return true;
}

// The platform's progress window, and the caller told of each step.
class Prubeh : public Progress {
public:
    Prubeh(std::unique_ptr<Progress> okno, std::function<void(qint64)> krok)
        : okno_(std::move(okno)), krok_(std::move(krok)) {}
    // The caller's hook is told first; the window's answer alone decides whether the preparation
    // goes on.
    bool step(qint64 hotovo) override {
        if (krok_) krok_(hotovo);
        return okno_->step(hotovo);
    }
    void setText(const QString& text) override { okno_->setText(text); }
    bool cancelled() const override { return okno_->cancelled(); }

private:
    std::unique_ptr<Progress> okno_;
    std::function<void(qint64)> krok_;
};

// The work table of the evaluation with the progress window; nullptr after a cancel.
std::unique_ptr<PracovniTabulka> naplnSPrubehem(Kontext& k, Druh d, const Parametry& p) {
    ProgressRequest r;
    r.text = QStringLiteral("Připravuji data sestavy ...");
    Prubeh prubeh(Platform::current().beginProgress(r), k.krok);
    return naplnPracovniTabulku(k.db, d, pohledTabulky(k.vyrobky, k.oznacene), p, &prubeh);
}

// Every early exit answers -1; only a reached print answers the report's result code.
int behVyhodnoceni(Kontext& k, Druh d, Parametry& p) {
    Platform& ui = Platform::current();
    const Popis& o = popis(d);
    switch (d) {
    case Druh::Cenik:
        // The price list prints straight from the products: no work table and no ledger index
        // check.
        return TiskniVyhodnoceni(k, d, p, k.vyrobky);
    case Druh::CelkoveZasoby:
    case Druh::PoVyrobcichASkladech: {
        if (!ui.askYesNo(QStringLiteral("Chcete tisknout okamžitý stav"))) {
            ui.information(QStringLiteral("Použijte funkci Tisk-Obrátka skladových zásob"));
            return -1;
        }
        if (d == Druh::CelkoveZasoby) {
            // The current filter text is kept only while filtering is on, and
            // `filtrCelkovychZasob` builds the new filter from it. `StavTabulek` in
            // `SpustVyhodnoceni` puts the original back after the run.
            const QString filtr = k.vyrobky.filtered() ? k.vyrobky.filter() : QString();
            k.vyrobky.setFilter(filtrCelkovychZasob(filtr));
            k.vyrobky.setFiltered(true);
            return TiskniVyhodnoceni(k, d, p, k.vyrobky);
        }
        // The stock levels of each product as the report's detail, through a cursor of the run
        // linked to the products.
        Table zasoby(k.db, QStringLiteral("Sklady\\SklZas"));
        zasoby.open();
        zasoby.setIndexFieldNames(QStringLiteral("Cis_Vyr;Cis_Sklad"));
        zasoby.setMaster(&k.vyrobky, QStringLiteral("Cis_vyr"), QStringLiteral("Cis_Vyr"));
        const int r = TiskniVyhodnoceni(k, d, p, k.vyrobky, &zasoby);
        // The link is removed before `zasoby` is destroyed at the end of this block.
        zasoby.setMaster(nullptr, QString(), QString());
        return r;
    }
    case Druh::PoSkladechAVyrobcich: {
        // The query runs whatever is answered; a cancel counts as every warehouse.
        p.sklad = ui.inputBox(QStringLiteral("Zadej označení skladu, pro který se má sestavit "
                                             "tisk sklad.zásob (prázdné=vše)"),
                              QStringLiteral("Dotaz-sestava se provede vždy"));
        break;
    }
    case Druh::SouctyVS:
    case Druh::SouctyKO:
        // Only a warning: these sums ignore the products' filter, and the run continues.
        ui.information(QStringLiteral("pozor - bez vazby na filtr"));
        break;
    case Druh::CenikZakaznika: {
        // Starts at "1". A cancel answers -1, and so does text `oborZTextu` cannot read, with no
        // message.
        QString text = QStringLiteral("1");
        if (!ui.inputQuery(QStringLiteral("OBOR"), QStringLiteral("Zadejte číslo oboru, nic=Konec"),
                           text))
            return -1;
        const std::optional<int> obor = oborZTextu(text);
        if (!obor) return -1;
        p.obor = *obor;
        break;
    }
    default:
        break;
    }
    // Kinds that read the ledger need its index. The check comes after the questions but before
    // any work table is built.
    if (o.ledger && !ledgerMaIndex(k.db)) {
        ui.error(QString::fromUtf16(kChybiIndexLedgeru));
        return -1;
    }
    bool tabulkaCeniku = false, excelCeniku = false;
    // Both copy questions are asked before the preparation, so the long fill runs without stopping
    // for input.
    if (d == Druh::CenikZakaznika) {
        tabulkaCeniku =
            ui.askYesNo(QStringLiteral("Chcete kopírovat ceník do \"ExportDbf\\CenikX.db\""));
        excelCeniku = ui.askYesNo(QStringLiteral("Chcete kopírovat ceník do EXCELLU"));
    }

    std::unique_ptr<PracovniTabulka> prac = naplnSPrubehem(k, d, p);
    // A null work table means the preparation was cancelled.
    if (!prac) return -1;
    int vysledek = -1;
    {
        // `t` is declared inside this block, after `prac`, so the cursor over the work table
        // closes before the work table itself goes.
        Table t(k.db, prac->adresa());
        t.open();
        nastavPoradi(t, d, p);
        if (d == Druh::CenikZakaznika) {
            if (tabulkaCeniku) {
                QString chyba;
                // A failure to write the price list table is shown and ends the run with -1 before
                // printing.
                const QString cesta = resolvePath(k.db.root(), souborCenikuZakaznika(p.obor)).path;
                if (!zapisCenikZakaznika(t, cesta, &chyba)) {
                    ui.error(chyba);
                    return -1;
                }
            }
            // The workbook is written before the print. For example, obor 3 gives workbook
            // "Cenik3" and field list "Cenik3_Ex.txt".
            if (excelCeniku)
                sesit(k, t, QStringLiteral("Cenik%1").arg(p.obor), true,
                      QStringLiteral("Cenik%1_Ex.txt").arg(p.obor));
        }
        // This print result is what the run answers; none of the follow-ups below change it.
        vysledek = TiskniVyhodnoceni(k, d, p, t);
        if (d == Druh::Zasoby && p.exportText) {
            ui.information(
                QStringLiteral("Kopíruji do souboru v adresáři \"Prac_DB\\VyhodnZasob.Txt\""));
            // Drops the index `nastavPoradi` may have set, so the text is not written in revenue
            // group order.
            t.setIndexName(QString());
            if (!zapisVyhodnoceniZasob(k.db.root(), textVyhodnoceniZasob(t, p.klic)))
                ui.error(QStringLiteral("Soubor %1 nelze zapsat.")
                             .arg(QString::fromUtf16(kSouborVyhodnZasob)));
        }
        // The data-set layout is used here, so no field list is read.
        if (d == Druh::ABC && ui.askYesNo(QStringLiteral("Chcete exportovat data do excelu ??")))
            sesit(k, t, QStringLiteral("ABCAnal"), false);
        // The field list file is named after the work table, plus "_Ex.txt".
        if (d == Druh::ObratZakazniku && p.doTabulky)
            sesit(k, t, QStringLiteral("ObratZak"), true,
                  prac->nazev() + QStringLiteral("_Ex.txt"));
    }
    return vysledek;
}

} // namespace

// Every other kind keeps the work table's default order.
void nastavPoradi(Table& prac, Druh d, const Parametry& p) {
    if (d == Druh::Zasoby && p.souctyVS) prac.setIndexName(QStringLiteral("VynSkup"));
    if (d == Druh::ABC) prac.setIndexName(QStringLiteral("Mnozstvi"));
}

int TiskniVyhodnoceni(Kontext& k, Druh d, const Parametry& p, Table& data, Table* detail) {
    TiskSeznamu tisk(data, sablona(d, p, k.pripona));
    report::TSestava& s = tisk.sestava();
    s.Parametry = parametrySestavy(p, k.udajeFirmy);
    s.Popis = popis(d).menu;
    // Drops the mnemonic marker of the menu text, so the report's description shows plain text.
    s.Popis.remove(QLatin1Char('&'));
    // The ABC analysis prints the largest issues first.
    ObracenyZdroj obraceny(data);
    if (d == Druh::ABC) s.DataSource = &obraceny;
    std::unique_ptr<TableReportSource> zdrojDetailu;
    std::unique_ptr<report::TSestDetail> sestDetail;
    // The detail source and band are owned by these `unique_ptr`s until the print is over; the
    // band is hung on the master report.
    if (detail) {
        zdrojDetailu = std::make_unique<TableReportSource>(*detail);
        sestDetail = std::make_unique<report::TSestDetail>();
        sestDetail->DataSource = zdrojDetailu.get();
        sestDetail->setMasterSestava(&s);
    }
    // When the template cannot be loaded, the function answers `seLoadTemplate` without printing.
    if (!tisk.nactiSablonu()) return report::seLoadTemplate;
    return k.vystup ? k.vystup(s) : s.PrintPreview();
}

// ---- the state of the shared tables
// ---------------------------------------------------------------

StavTabulek::StavTabulek(Table& vyrobky, Table* komponenty, Table* firmy) : vyrobky_(vyrobky) {
    // Keeps the products' filter text, its on/off state and its options. For each active table
    // among products, components and partners, it keeps the position, as bookmark 0 when there is
    // no current record; null tables are skipped.
    filtr_ = vyrobky.filter();
    filtrovano_ = vyrobky.filtered();
    volby_ = vyrobky.filterOptions();
    for (Table* t : {&vyrobky, komponenty, firmy})
        if (t && t->active()) pozice_.push_back({t, t->hasRecord() ? t->bookmark() : 0});
}

StavTabulek::~StavTabulek() {
    try {
        if (vyrobky_.active()) {
            // The filter is put back only when it was changed. Filtering is switched off first,
            // options and text restored, and the old state set last.
            if (vyrobky_.filter() != filtr_ || vyrobky_.filtered() != filtrovano_) {
                vyrobky_.setFiltered(false);
                vyrobky_.setFilterOptions(volby_);
                vyrobky_.setFilter(filtr_);
                vyrobky_.setFiltered(filtrovano_);
            }
        }
        // Bookmark 0 is never restored, and a bookmark that is no longer valid is skipped, so that
        // table stays where the run left it.
        for (const Pozice& p : pozice_)
            if (p.t->active() && p.zalozka && p.t->bookmarkValid(p.zalozka))
                p.t->gotoBookmark(p.zalozka);
    } catch (const StorageError&) {
        // The filter was readable when it was taken; a position another copy deleted is lost.
    }
}

// ---- the run
// ------------------------------------------------------------------------------------------

int SpustVyhodnoceni(Kontext& k, Druh d, Parametry p) {
    // Declared outside the try, so the saved state is restored after the run whether it returned
    // or threw; other exceptions still restore it during unwinding.
    StavTabulek stav(k.vyrobky, k.komponenty, k.firmy);
    try {
        // `p` is a copy, so answers the run stores in it never reach the caller's parameters.
        return behVyhodnoceni(k, d, p);
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
    } catch (const DivisionByZero&) {
        Platform::current().error(QString::fromUtf16(kDeleniNulou));
    }
    return -1;
}

QString zapisSesit(Table& t, const QString& jmeno, bool tabulkovy, const QString& seznamPoli,
                   QString* chyba) {
    const QString adresar = resolvePath(t.database().root(), u"Prac_Db").path;
    QDir().mkpath(adresar);
    QList<formats::FieldDef> pole = exporting::targetFields(t);
    QList<int> sloupce;
    QStringList seznam;
    // A field list is read only for the table layout, when a name is given and that file exists. A
    // missing file means all fields; an unreadable one answers empty with its message.
    if (tabulkovy && !seznamPoli.isEmpty()) {
        const ResolvedPath r = resolvePath(t.database().root(), seznamPoli);
        if (r.exists && !formats::readSpreadsheetFieldList(r.path, &seznam, chyba)) return {};
    }
    // Without a list, every export field is written in the table's order.
    if (seznam.isEmpty()) {
        for (int i = 0; i < pole.size(); ++i)
            sloupce << i;
    } else {
        QList<formats::FieldDef> vybrana;
        // Each listed name is trimmed and looked up, and an unknown name stops the export with a
        // message. For example, the list " Cis_Vyr ", "Nazev" writes just those two columns, in
        // that order.
        for (const QString& n : seznam) {
            const int i = t.fieldIndex(n.trimmed());
            if (i < 0) {
                *chyba = QStringLiteral("Pole %1 v tabulce neexistuje").arg(n.trimmed());
                return {};
            }
            sloupce << i;
            vybrana << pole[i];
        }
        pole = vybrana;
    }
    // No `tabulkovy` gives the data-set layout; `tabulkovy` without a list gives the table layout;
    // `tabulkovy` with a list gives the table layout with a field list.
    formats::XlsxWriter w(!tabulkovy         ? formats::XlsxWriter::Layout::Dataset
                          : seznam.isEmpty() ? formats::XlsxWriter::Layout::Table
                                             : formats::XlsxWriter::Layout::TableWithFieldList);
    const QString cesta = formats::uniqueWorkbookPath(adresar, jmeno);
    if (!w.open(cesta, pole)) {
        *chyba = w.errorString();
        return {};
    }
    // The cursor's position is restored after all rows have been written.
    const Table::Bookmark b = t.hasRecord() ? t.bookmark() : 0;
    // The loop also stops when the cursor has no record, so an empty table writes only the header.
    for (t.first(); !t.eof() && t.hasRecord(); t.next()) {
        formats::Record r;
        for (int i : sloupce)
            r << t.fieldValue(i);
        // On a failed row the writer is abandoned and the partial file is removed.
        if (!w.append(r)) {
            *chyba = w.errorString();
            w.abandon();
            QFile::remove(cesta);
            return {};
        }
    }
    if (b) t.gotoBookmark(b);
    // The workbook counts as written only once `close` succeeds; otherwise the answer is empty
    // with the writer's message.
    if (!w.close()) {
        *chyba = w.errorString();
        return {};
    }
    return cesta;
}

} // namespace brix::vyhodnoceni
