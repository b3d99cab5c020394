// The delivery-note register over 100,000 notes: opening it on its last note and painting its
// first screen, against raw SQLite reading the count and the last screen of rows; and the
// import of 1,000 notes of 10 items from a pair of Paradox tables (each note its own
// transaction, its items reserved).
#include "database.h"
#include "datacis.h"
#include "formats/table.h"
#include "formul_dl_grid.h"
#include "koren.h"
#include "pravidla_dokladu.h"
#include "registr_dl.h"
#include "rodina.h"
#include "scripted.h"
#include "vyber_vyrobku.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace brix;

namespace {

constexpr int kDodacichListu = 100000;
// 1,000 import headers times 10 items each makes 10,000 rows in the Paradox items table.
constexpr int kImport = 1000;
constexpr int kPolozekImportu = 10;

// Built once through koren() and shared by all three benchmarks. The temporary directory holds the
// database and both Paradox tables. Because it is declared first, it is destroyed last, after the
// database that lives in it.
struct Koren {
    QTemporaryDir dir;
    ScriptedPlatform ui;
    // Created first in the constructor, around the scripted ui, so every later step of the setup
    // already runs with it.
    std::unique_ptr<ScopedPlatform> pouzij;
    std::unique_ptr<Database> db;
    std::unique_ptr<TDataCis> dm;
    QString hlavicky, polozky;

    Koren() {
        pouzij = std::make_unique<ScopedPlatform>(ui);
        ui.setOkBoxesAnswered(true);
        db = Database::open(dir.path());
        // SQLite no longer waits for the disk on each commit, so the 100,000 inserts and the timed
        // runs are not dominated by syncing.
        db->exec(QStringLiteral("PRAGMA synchronous=OFF"));
        NaplnVychoziTabulky(*db);
        // Products 1 to 50, the notes' customers' names, 100,000 notes.
        {
            // One transaction for the 50 products and all 100,000 headers. Without it, each insert
            // would commit on its own.
            Database::Transaction tx(*db);
            Table vyr(*db, QStringLiteral("Ciselnik\\Vyrobky"));
            vyr.open();
            for (int i = 1; i <= 50; ++i) {
                vyr.insert();
                vyr.field(QStringLiteral("Cis_vyr")).setInteger(i);
                vyr.field(QStringLiteral("ObjCis")).setString(QStringLiteral("V%1").arg(i));
                vyr.field(QStringLiteral("Nazev")).setString(QStringLiteral("Výrobek %1").arg(i));
                vyr.field(QStringLiteral("Druh_Pol")).setString(QStringLiteral("S"));
                vyr.field(QStringLiteral("DPH")).setFloat(21);
                vyr.field(QStringLiteral("Faktor_Bal")).setInteger(1);
                vyr.field(QStringLiteral("Cis_Firmy")).setInteger(1);
                vyr.post();
            }
            // The headers go in through a prepared statement on the table's SQL name rather than
            // through Table, with eight positional parameters bound anew for each note.
            Statement st = db->prepare(
                QStringLiteral("INSERT INTO \"%1\" (CIS_UCTU, STAV, DRUH, Nazev, Zkr_Nazev, "
                               "Cena_Celk, Zaklad, DPH) VALUES (?,?,?,?,?,?,?,?)")
                    .arg(db->table(doklad::dodaciList().hlavicka).sqlName));
            // Every tenth note (10, 20, …) gets STAV "0" and the rest "2". Names cycle over 977
            // customers. Totals follow i % 1000 with Cena_Celk = Zaklad + DPH: for i = 1234 that
            // gives 2831.4 = 2340 + 491.4, and for i = 1000 all three are 0.
            for (int i = 1; i <= kDodacichListu; ++i) {
                st.bindPlain(1, i);
                st.bindPlain(2, i % 10 == 0 ? QStringLiteral("0") : QStringLiteral("2"));
                st.bindPlain(3, QStringLiteral("DL"));
                st.bindPlain(4, QStringLiteral("Odběratel %1 s.r.o.").arg(i % 977));
                st.bindPlain(5, QStringLiteral("ODB%1").arg(i % 977));
                st.bindPlain(6, (i % 1000) * 12.1);
                st.bindPlain(7, (i % 1000) * 10.0);
                st.bindPlain(8, (i % 1000) * 2.1);
                st.step();
                // Reset after each step so the same prepared statement takes the next note's
                // bindings.
                st.reset();
            }
            tx.commit();
        }
        // The data module is made only after the bulk insert has committed, so it opens on the
        // full register.
        dm = std::make_unique<TDataCis>(*db);
        doklad::InstalujPravidlaDokladu(*dm, sklad::NastaveniPohybuBehu);
        // The tables of another system: 1,000 notes of 10 items.
        using formats::FieldKind;
        hlavicky = dir.filePath(QStringLiteral("imp_hla.db"));
        polozky = dir.filePath(QStringLiteral("imp_pol.db"));
        // Both Paradox tables are written into the temporary directory beside the database and
        // described field by field. Text fields carry their width.
        auto h = formats::makeTableWriter(formats::TableFormat::Paradox);
        h->open(hlavicky, {{QStringLiteral("CIS_UCTU"), FieldKind::Long},
                           {QStringLiteral("NAZEV"), FieldKind::Text, 40},
                           {QStringLiteral("CENA_CELK"), FieldKind::Float}});
        auto p = formats::makeTableWriter(formats::TableFormat::Paradox);
        p->open(polozky, {{QStringLiteral("CIS_UCTU"), FieldKind::Long},
                          {QStringLiteral("PORCIS"), FieldKind::Short},
                          {QStringLiteral("CIS_VYR"), FieldKind::Long},
                          {QStringLiteral("CIS_SKLAD"), FieldKind::Text, 4},
                          {QStringLiteral("DRUH_POL"), FieldKind::Text, 1},
                          {QStringLiteral("MNOZSTVI"), FieldKind::Float},
                          {QStringLiteral("PC_NETTOC"), FieldKind::Float}});
        for (int i = 1; i <= kImport; ++i) {
            // Each header's total of 100.0 matches its items: 10 items of quantity 1.0 at a net
            // 10.0 each.
            h->append({i, QStringLiteral("Kupec %1").arg(i), 100.0});
            for (int j = 1; j <= kPolozekImportu; ++j)
                p->append(
                    {i, j, 1 + (i + j) % 50, QStringLiteral("1"), QStringLiteral("S"), 1.0, 10.0});
        }
        // Both writers are closed here, in the constructor, before any benchmark reads the files.
        h->close();
        p->close();
    }
};

Koren& koren() {
    // A function-local static, so it is built on the first call. main makes that call before any
    // benchmark starts timing.
    static Koren k;
    return k;
}

// Each iteration builds a fresh grid, opens the register, shows it, grabs one image and closes
// again. All of this is timed, so creating and tearing down the widget counts too.
void BM_RegisterFirstScreen100k(benchmark::State& state) {
    Koren& k = koren();
    VyberVyrobkuBezVolby vyber(*k.dm);
    for (auto _ : state) {
        // The lambda returns the user name under which the grid runs.
        TFormulDLGrid grid(*k.dm, vyber, [] { return QStringLiteral("SPRAVCE"); });
        grid.resize(1000, 700);
        grid.openRegister();
        grid.show();
        QImage screen = grid.grab().toImage(); // paints the grid's first screen
        // Keeps the grabbed pixels live so the paint cannot be optimised away.
        benchmark::DoNotOptimize(screen.bits());
        grid.closeRegister();
        grid.hide();
    }
}

// Baseline with no widget: the row count and one screen of the newest 40 headers, read straight
// from SQLite on the same connection.
void BM_RegisterFirstScreen100kRaw(benchmark::State& state) {
    Koren& k = koren();
    sqlite3* h = k.db->handle();
    const QString t = k.db->table(doklad::dodaciList().hlavicka).sqlName;
    const QByteArray count = QStringLiteral("SELECT count(*) FROM \"%1\"").arg(t).toUtf8();
    // rowid is selected first, so the table's own columns start at result column 1.
    const QByteArray page =
        QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY CIS_UCTU DESC LIMIT 40")
            .arg(t)
            .toUtf8();
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        // Both statements are prepared and finalized inside the loop, so parsing the SQL is part
        // of each timed run.
        sqlite3_prepare_v2(h, count.constData(), -1, &st, nullptr);
        sqlite3_step(st);
        benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        sqlite3_prepare_v2(h, page.constData(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_text(st, 4));
        sqlite3_finalize(st);
    }
}

// Each run imports both Paradox tables under document kind "DL". A run that reports any other
// count than 1,000 notes is marked as failed.
void BM_Import1000Notes(benchmark::State& state) {
    Koren& k = koren();
    for (auto _ : state) {
        const sklad::VysledekImportu v =
            dodaci_listy::ImportDodacichListu(*k.dm, {k.hlavicky, k.polozky}, QStringLiteral("DL"));
        if (v.dokladu != kImport) state.SkipWithError("not every note came in");
    }
}

} // namespace

BENCHMARK(BM_RegisterFirstScreen100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegisterFirstScreen100kRaw)->Unit(benchmark::kMillisecond);
// Held to exactly two timed runs instead of letting the library choose the count.
BENCHMARK(BM_Import1000Notes)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv) {
    // Set before QApplication is constructed, because Qt picks its platform plugin then. The grid
    // can then be shown and grabbed without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    koren(); // the data root made before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
