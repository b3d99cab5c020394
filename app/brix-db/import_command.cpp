/*
 * Runs import-vyrobku: each flag sets one bool member of NastaveniImportu, then the root is
 * opened, CIS_PROT is taken from its saved import settings, the item selection is read from
 * --polozky or the root's default list, and ImportVyrobku runs with silent progress. The counts go
 * to the output, followed by a completion text for a check-only run or else the protocol path.
 */
#include "import_command.h"

#include "console.h"
#include "database.h"
#include "datacis.h"
#include "dialogs/field_chooser.h"
#include "import_vyrobku.h"
#include "job_progress.h"
#include "storage_error.h"
#include "util/path_resolver.h"

#include <QDir>

namespace brix::admin {

namespace {

const char* kPouziti = "Použití: brix-db import-vyrobku ROOT SOUBOR [--kontrola] [--nove] "
                       "[--aktualizace]\n"
                       "                 [--bez-2-klice] [--rozdily] [--dle-cisla] "
                       "[--polozky SOUBOR]\n";

} // namespace

int runImportVyrobkuCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.size() < 2) {
        err << kPouziti;
        return 2;
    }
    const QString koren = args[0];
    NastaveniImportu n;
    n.CestaSoub = QDir::current().absoluteFilePath(args[1]);
    QString polozkySoubor;
    // Each flag names a member pointer and can only set its member true, so a repeated flag does
    // nothing more.
    const std::pair<const char*, bool NastaveniImportu::*> volby[] = {
        {"--kontrola", &NastaveniImportu::Kontrola},
        {"--nove", &NastaveniImportu::NoveVety},
        {"--aktualizace", &NastaveniImportu::Aktualizace},
        {"--bez-2-klice", &NastaveniImportu::KontrCisVyr},
        {"--rozdily", &NastaveniImportu::EvidRozdil},
        {"--dle-cisla", &NastaveniImportu::Shodnost}};
    for (int i = 2; i < args.size(); ++i) {
        bool znama = false;
        for (const auto& [text, clen] : volby)
            if (args[i] == QLatin1String(text)) {
                n.*clen = true;
                znama = true;
            }
        if (znama) continue;
        // A trailing --polozky without a file falls through to the unknown option message with
        // exit 2.
        if (args[i] == QLatin1String("--polozky") && i + 1 < args.size()) {
            polozkySoubor = args[++i];
            continue;
        }
        err << "Neznámá volba " << args[i] << ".\n" << kPouziti;
        return 2;
    }
    // The platform is installed before the try, so messages raised while opening the root also
    // reach the error output.
    ConsolePlatform platforma([&err](const QString& radek) { err << radek << '\n'; });
    ScopedPlatform pouzij(platforma);
    try {
        auto db = Database::open(koren, {.create = false});
        // Only CIS_PROT comes from the saved settings; every other field comes from the command
        // line.
        n.CIS_PROT = nactiNastaveniImportu(db->root()).CIS_PROT;
        QStringList polozky;
        const QString seznam =
            polozkySoubor.isEmpty()
                ? resolvePath(db->root(), QString::fromUtf16(kSouborPolozekImportu)).path
                : QDir::current().absoluteFilePath(polozkySoubor);
        QString chyba;
        if (!nactiVyberPolozek(seznam, &polozky, &chyba)) {
            err << chyba << '\n';
            return 1;
        }
        TDataCis dm(*db);
        SilentProgress progress;
        const VysledekImportu v = ImportVyrobku(dm, n, polozky, &progress);
        if (!v.ok) {
            err << v.chyba << '\n';
            return 1;
        }
        // Save errors are printed, but the command still exits 0 when v.ok holds.
        for (const QString& c : v.chybyUlozeni)
            err << c << '\n';
        out << "Nové výrobky: " << v.noveVyrobky << ", aktualizované: " << v.aktualizovane
            << ", jiný 2.klíč: " << v.konflikty << ", odmítnuté: " << v.odmitnute
            << ", záznamů kontroly: " << v.nalezu << '\n';
        if (n.Kontrola)
            out << QString::fromUtf16(kKontrolaDokoncena) << '\n';
        else
            out << QDir::toNativeSeparators(resolvePath(db->root(), v.protokol).path) << '\n';
        return 0;
    } catch (const StorageError& e) {
        err << "Chyba: " << e.message() << '\n';
        return 1;
    }
}

} // namespace brix::admin
