/*
 * Prints one document of a document family to a text file, or to further outputs, from the command
 * line. runDokladCommand checks the family and the positive document number and collects the
 * option pairs. After checking the code page, it opens the database and loads the root's settings
 * into the program-wide objects. doklad::TiskDokladu then builds the report. The result code, the
 * page count and any written files are printed as one JSON line, and refusals go to the error
 * output.
 */
#include "doklad_command.h"

#include "database.h"
#include "outputs.h"
#include "rodina.h"
#include "storage_error.h"
#include "tisk_dokladu.h"
#include "util/nastaveni.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace brix::report {

namespace {

void chyba(const QString& s) {
    std::fputs(s.toUtf8().constData(), stderr);
    std::fputs("\n", stderr);
}

// Prints the optional reason before the usage text and returns the usage exit code 2.
int pouziti(const QString& text = {}) {
    if (!text.isEmpty()) chyba(text);
    chyba(QStringLiteral("Použití:\n  brix-report doklad KOŘEN RODINA ČÍSLO --text VÝSTUP.txt "
                         "[--variant V] [--pdf VÝSTUP.pdf] [--codepage 1250|852|kamenicky|ascii]"));
    return 2;
}

} // namespace

int runDokladCommand(const QStringList& args) {
    if (args.size() < 3) return pouziti();
    const doklad::Rodina* rodina = doklad::rodinaPodleNazvu(args[1]);
    if (!rodina) return pouziti(QStringLiteral("Neznámá rodina dokladů \"%1\".").arg(args[1]));
    bool ok = false;
    const int cislo = args[2].toInt(&ok);
    // Zero, negative numbers and anything that is not a whole number, such as "12a", are rejected.
    if (!ok || cislo <= 0)
        return pouziti(QStringLiteral("Číslo dokladu \"%1\" není kladné celé číslo.").arg(args[2]));
    QString text;
    std::optional<QString> varianta;
    QString codepage = QStringLiteral("1250");
    RunOutputs outputs;
    for (int i = 3; i < args.size(); ++i) {
        const QString& a = args[i];
        // Every option takes a value, so a last word with nothing after it is refused.
        if (i + 1 >= args.size())
            return pouziti(QStringLiteral("Argument \"%1\" nemá hodnotu.").arg(a));
        const QString v = args[++i];
        QString vadna;
        // Output options are tried first. A positive return means the pair was taken, and a
        // negative one that the value was bad, with the reason in vadna. Zero leaves the pair to
        // the options below.
        if (const int vzato = takeOutputOption(a, v, &outputs, &vadna); vzato != 0) {
            if (vzato < 0) return pouziti(vadna);
        } else if (a == QLatin1String("--text")) {
            text = v;
        } else if (a == QLatin1String("--variant")) {
            varianta = v;
        } else if (a == QLatin1String("--codepage")) {
            codepage = v.toLower();
        } else {
            return pouziti(QStringLiteral("Neznámý argument \"%1\".").arg(a));
        }
    }
    // At least one output is needed: the text file or any output option.
    if (text.isEmpty() && !outputs.any()) return pouziti();
    static const std::map<QString, TSestLanguage> kStranky{{QStringLiteral("1250"), slCP1250},
                                                           {QStringLiteral("852"), slCP852},
                                                           {QStringLiteral("kamenicky"), slCP867},
                                                           {QStringLiteral("ascii"), slASCII}};
    const auto stranka = kStranky.find(codepage);
    if (stranka == kStranky.end())
        return pouziti(QStringLiteral("Neznámá kódová stránka \"%1\".").arg(codepage));

    ::ConsolePlatform konzole;
    ScopedPlatform pouzij(konzole);
    std::unique_ptr<Database> db;
    try {
        db = Database::open(args[0], {.create = false, .upgrade = false});
        // The settings of the data root: the template suffix, the variants, the own company.
        nactiNastaveni(db->root(), nastaveniProgramu());
        nactiUdajeFirmy(db->root(), udajeFirmy());
        // The character-print template suffix is fixed from the loaded settings before TiskDokladu
        // is built.
        priponaZnakovehoTisku().urci(nastaveniProgramu().ZnTisk);
        doklad::TiskDokladu tisk(*db, *rodina, cislo, varianta);
        if (!tisk.chyba().isEmpty()) {
            chyba(tisk.chyba());
            return 1;
        }
        TSestava& s = tisk.sestava();
        s.ExportLanguage = stranka->second;
        // Without --text the report is only prepared; with it, the text file is printed. Either
        // way this result decides whether the further outputs are written.
        int vysledek = text.isEmpty() ? s.Prepare() : s.PrintTextToFile(text);
        QJsonArray soubory;
        if (vysledek == seOk && outputs.any()) {
            QString chybaVystupu;
            vysledek = writeOutputs(s, outputs, &soubory, &chybaVystupu);
            if (vysledek != seOk) chyba(chybaVystupu);
        }
        QJsonObject souhrn{{QStringLiteral("result"), vysledek},
                           {QStringLiteral("pages"), s.output.pageCount()}};
        // "files" is present only when further outputs were written.
        if (!soubory.isEmpty()) souhrn[QStringLiteral("files")] = soubory;
        std::fputs(QJsonDocument(souhrn).toJson(QJsonDocument::Compact).constData(), stdout);
        std::fputs("\n", stdout);
        // Any result other than seOk, whether from preparing, printing or the outputs, gives exit
        // 1.
        return vysledek == seOk ? 0 : 1;
    } catch (const StorageError& e) {
        chyba(e.message());
        return 1;
    }
}

} // namespace brix::report
