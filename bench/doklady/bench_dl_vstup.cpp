// The delivery-note entry form on a demo data root (offscreen): an item keyed in as the user
// keys it (a new line, the product, the quantity, Enter that saves it with its reservation and
// the header's totals and starts the next), and a note of 100 items closed from the form's
// "&Uzavři" (the holder's questions and checks, the engine's one transaction with the invoice,
// the invoice's print after the commit), reversed between the runs outside the timed part. The
// baseline is the engine's closing of the same note alone.
#include "console.h"
#include "database.h"
#include "datacis.h"
#include "db_commands.h"
#include "demo.h"
#include "demo_koren.h"
#include "editbox.h"
#include "formul_dl_vstup.h"
#include "pravidla_dokladu.h"
#include "query.h"
#include "rodina.h"
#include "table.h"
#include "util/nastaveni.h"
#include "uzavreni.h"
#include "vyber_vyrobku.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace brix;

namespace {

using bench::Souhlas;

struct Koren {
    QTemporaryDir dir;
    Souhlas platforma;
    std::unique_ptr<ScopedPlatform> pouzij;
    std::unique_ptr<Database> db;
    std::unique_ptr<TDataCis> dm;
    std::unique_ptr<VyberVyrobkuBezVolby> vyber;
    QStringList vyrobky;
    int dl = 0;

    Koren() {
        if (!VytvorDemo(dir.path()).ok) throw std::runtime_error("demo not made");
        vyrobky = bench::VyrobkySeZasobou(dir.path());
        const QString soubor = bench::ZapisSouborDokladu(
            dir.filePath(QStringLiteral("dl.csv")),
            QStringLiteral("Cis_Firmy=1\nCis_Obor=1\nDruh_Ceny=VO\nCis_Sklad=1\n"
                           "Vystavil=SPRAVCE\nDealer=SPRAVCE\n"),
            vyrobky, 100);
        QString out, err;
        QTextStream o(&out), e(&err);
        if (admin::run({QStringLiteral("doklad"), dir.path(), QStringLiteral("dodaci-list"),
                        QStringLiteral("nacti"), soubor},
                       o, e) != 0)
            throw std::runtime_error(err.toStdString());
        o.flush();
        dl = out.trimmed().toInt();

        pouzij = std::make_unique<ScopedPlatform>(platforma);
        db = Database::open(dir.path(), {.create = false});
        db->exec(QStringLiteral("PRAGMA synchronous=OFF"));
        nactiNastaveni(db->root(), nastaveniProgramu());
        Table nast(*db, QStringLiteral("Nastaven\\Nast_Pr"));
        nastaveniTabulky() = nactiNastaveniTabulky(nast);
        dm = std::make_unique<TDataCis>(*db);
        doklad::InstalujPravidlaDokladu(*dm, sklad::NastaveniPohybuBehu);
        vyber = std::make_unique<VyberVyrobkuBezVolby>(*dm);
    }

    QString stav(int cislo) {
        Table h(*db, doklad::dodaciList().hlavicka);
        h.open();
        h.findKey({cislo});
        return h.field(QStringLiteral("STAV")).asString();
    }
};

Koren& koren() {
    static Koren k;
    return k;
}

// Items keyed into a new note; every 200 items the next note, outside the timed part.
void BM_DLPolozkaZFormulare(benchmark::State& state) {
    Koren& k = koren();
    auto vstup = VstupDodacihoListu(*k.dm, *k.vyber);
    TFormulDLVstup& v = vstup->formular();
    doklad::RizeniDokladu& r = vstup->rizeni();
    int polozek = 0, i = 0;
    auto novy = [&] {
        if (r.hlavicka().state() != TableState::Browse) r.UlozDoklad();
        r.setVychoziDruh(r.prvniDruh());
        r.ZalozHlavicku(QStringLiteral("SPRAVCE"));
        v.otevri(TFormulSkladVstup::Stranka::Hlavicka);
        v.EditSklad->setText(QStringLiteral("1"));
        v.PrenosSkladu();
        v.ButtonPolozkyClick();
        v.ClickNovaPol();
        polozek = 0;
    };
    for (Table* t : {&r.hlavicka(), &r.polozky(), k.dm->TableVyr, k.dm->TableCisUctu,
                     k.dm->TableFir, k.dm->TableSklady, k.dm->TableSklZas})
        if (!t->active()) t->open();
    novy();
    for (auto _ : state) {
        v.EditVyrobek->setText(k.vyrobky[i++ % k.vyrobky.size()]);
        v.ExitVyrobek();
        v.EditMnozstvi->setText(QStringLiteral("1"));
        v.ExitMnozstvi();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(v.EditMnozstvi->lineEdit(), &enter);
        if (++polozek == 200) {
            state.PauseTiming();
            r.ZrusPolozku();
            novy();
            state.ResumeTiming();
        }
    }
    r.ZrusPolozku();
    r.UlozDoklad();
}

// "&Uzavři" of the form on a note of 100 items: the closing with its print.
void BM_DLUzavreni100ZFormulare(benchmark::State& state) {
    Koren& k = koren();
    sklad::UzavreniDokladu u(*k.dm, doklad::dodaciList(), sklad::NastaveniPohybuBehu());
    for (auto _ : state) {
        state.PauseTiming();
        if (k.stav(k.dl) == QLatin1String("2") && !u.stornuj(k.dl))
            state.SkipWithError("not reversed");
        state.ResumeTiming();
        if (!UzavriDodaciList(u, k.dl)) state.SkipWithError("not closed");
    }
}

// Baseline: the engine's transaction alone on the same note.
void BM_DLUzavreni100Engine(benchmark::State& state) {
    Koren& k = koren();
    const doklad::Rodina& r = doklad::dodaciList();
    sklad::KontextPohybu kontext(*k.db, sklad::NastaveniPohybuBehu());
    sklad::Zauctovani z(kontext, *r.sklad);
    for (auto _ : state) {
        state.PauseTiming();
        if (k.stav(k.dl) == QLatin1String("2") && !z.stornuj(k.dl).ok())
            state.SkipWithError("not reversed");
        const QString s = k.stav(k.dl);
        state.ResumeTiming();
        if (!z.uzavri(k.dl, s).ok()) state.SkipWithError("not closed");
    }
}

} // namespace

BENCHMARK(BM_DLPolozkaZFormulare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DLUzavreni100ZFormulare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DLUzavreni100Engine)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    koren(); // the demo root made before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
