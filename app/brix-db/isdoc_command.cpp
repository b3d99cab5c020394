/*
 * Carries out brix-db's three ISDOC commands on one data root. Two of them export issued invoices:
 * one invoice, or all of a period's invoices. The third imports a supplier's ISDOC file as goods
 * received. runIsdocCommand checks the command words and that the root holds "brix.sqlite", then
 * opens the database without creating it. It passes the words after the subcommand to export_ or
 * import_. Both helpers turn a non-empty chyba in their result into exit 1, and wrong arguments
 * into exit 2 with the usage text. A StorageError from either is caught once, in runIsdocCommand.
 */
#include "isdoc_command.h"

#include "database.h"
#include "datacis.h"
#include "faktura.h"
#include "isdoc.h"
#include "isdoc_import.h"
#include "storage_error.h"
#include "util/nastaveni.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace brix::admin {

namespace {

const char* kPouziti = "Použití:\n"
                       "  brix-db doklad ROOT faktura isdoc N OUT.isdoc\n"
                       "  brix-db doklad ROOT faktura isdoc --od D --do D DIR\n"
                       "  brix-db doklad ROOT dodavka isdoc-import FILE [--text] [--dodavatel N]\n"
                       "Datum jako RRRR-MM-DD nebo D.M.RRRR.\n";

QDate datum(const QString& s) {
    QDate d = QDate::fromString(s, Qt::ISODate);
    // The ISO form is tried first, and only when it fails the day.month.year form with unpadded
    // day and month. Any other form gives an invalid date.
    if (!d.isValid()) d = QDate::fromString(s, QStringLiteral("d.M.yyyy"));
    return d;
}

int export_(Database& db, const QString& koren, const QStringList& a, QTextStream& out,
            QTextStream& err) {
    UdajeFirmy firma;
    nactiUdajeFirmy(koren, firma);
    faktura::VysledekExportuIsdoc v;
    // Exactly five words in this order select the period form, and exactly two select the
    // single-invoice form (N OUT). Any other count or order is a usage error.
    if (a.size() == 5 && a[0] == QLatin1String("--od") && a[2] == QLatin1String("--do")) {
        const QDate od = datum(a[1]), do_ = datum(a[3]);
        if (!od.isValid() || !do_.isValid()) {
            err << "Neplatné datum.\n" << kPouziti;
            return 2;
        }
        const std::vector<qint64> cisla = faktura::CteniFaktur(db).cislaZaObdobi(od, do_);
        // An empty period is not a failure: it prints a note, exits 0 and creates no directory.
        if (cisla.empty()) {
            out << "V období nejsou žádné faktury.\n";
            return 0;
        }
        // The target directory and its parents are created before the export, so a new DIR can be
        // given.
        QDir().mkpath(a[4]);
        v = faktura::ExportIsdoc(db, firma, cisla, a[4]);
    } else if (a.size() == 2) {
        bool ok = false;
        const qint64 cislo = a[0].toLongLong(&ok);
        if (!ok) {
            err << "Neplatné číslo faktury " << a[0] << ".\n" << kPouziti;
            return 2;
        }
        v = faktura::ExportIsdocDoSouboru(db, firma, cislo, a[1]);
    } else {
        err << kPouziti;
        return 2;
    }
    if (!v.chyba.isEmpty()) {
        err << v.chyba << '\n';
        return 1;
    }
    for (const QString& s : v.soubory)
        out << QDir::toNativeSeparators(s) << '\n';
    return 0;
}

int import_(Database& db, const QStringList& a, QTextStream& out, QTextStream& err) {
    if (a.isEmpty()) {
        err << kPouziti;
        return 2;
    }
    auto volba = faktura::NesparovaneRadky::Vynechat;
    qint64 dodavatel = 0;
    // The first word is the file and the options follow it. "--dodavatel" as the last word has no
    // value, so it falls to the usage error instead of being ignored.
    for (int i = 1; i < a.size(); ++i) {
        if (a[i] == QLatin1String("--text")) {
            volba = faktura::NesparovaneRadky::JakoText;
        } else if (a[i] == QLatin1String("--dodavatel") && i + 1 < a.size()) {
            dodavatel = a[++i].toLongLong();
        } else {
            err << kPouziti;
            return 2;
        }
    }
    TDataCis dm(db);
    const faktura::VysledekImportuIsdoc r = faktura::ImportIsdocDodavky(dm, a[0], volba, dodavatel);
    if (!r.chyba.isEmpty()) {
        err << r.chyba << '\n';
        return 1;
    }
    out << "Příjem zboží " << r.cislo << ", položek " << r.polozek << '\n';
    for (const QString& n : r.nesparovane)
        out << "Nenalezen výrobek, " << n << '\n';
    return 0;
}

} // namespace

bool jePrikazIsdoc(const QStringList& args) {
    return args.size() >= 3 &&
           ((args[1] == QLatin1String("faktura") && args[2] == QLatin1String("isdoc")) ||
            (args[1] == QLatin1String("dodavka") && args[2] == QLatin1String("isdoc-import")));
}

int runIsdocCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (!jePrikazIsdoc(args)) {
        err << kPouziti;
        return 2;
    }
    const QString koren = args[0];
    // Checked before opening, so a wrong path is reported as not being a data root rather than as
    // a database error.
    if (!QFileInfo::exists(QDir(koren).filePath(QStringLiteral("brix.sqlite")))) {
        err << "Adresář " << koren << " není datový kořen.\n";
        return 1;
    }
    try {
        const std::unique_ptr<Database> db = Database::open(koren, {.create = false});
        // Drops ROOT and the two command words, leaving only the words each helper parses.
        const QStringList rest = args.mid(3);
        return args[1] == QLatin1String("faktura") ? export_(*db, koren, rest, out, err)
                                                   : import_(*db, rest, out, err);
    } catch (const StorageError& e) {
        err << "Chyba: " << e.message() << '\n';
        return 1;
    }
}

} // namespace brix::admin
