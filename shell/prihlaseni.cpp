/*
 * Keeps the run's login state in function-local statics and applies the rules for employee
 * passwords and access rights over two shared tables: employees, and rights rows keyed by the
 * normalised surname. Two local guards scope each use of a table. Otevrena opens a table only if
 * it was closed and restores that on exit; PravaPrijmeni adds a surname key range on top and
 * restores the index and filter. Password checks go through hesloZaznamu, which prefers the stored
 * hash and falls back to the plain field. The Odmitnuti* checks only return a refusal text, while
 * the savers show their own messages.
 */
#include "prihlaseni.h"

#include "chybna_prihlaseni.h"
#include "czech.h"
#include "database.h"
#include "datacis.h"
#include "heslo.h"
#include "prikazy.h"
#include "storage_error.h"
#include "table.h"
#include "util/message_hook.h"
#include "util/text_utils.h"

namespace brix {

// A function-local static, so it is empty until login assigns it through the returned reference,
// and every caller shares the one value.
QString& PrihlasenyUzivatel() {
    static QString u;
    return u;
}

QString& PrihlasenyJmeno() {
    static QString j;
    return j;
}

// Nobody is logged in while the stored surname is blank, so no record matches then. The surname is
// compared after czech::upper on both sides and the first name as it is, so only the surname
// ignores case.
bool JePrihlaseny(const QString& prijmeni, const QString& jmeno) {
    if (OrizniVpravo(PrihlasenyUzivatel()).isEmpty()) return false;
    return czech::upper(OrizniVpravo(prijmeni)) ==
               czech::upper(OrizniVpravo(PrihlasenyUzivatel())) &&
           OrizniVpravo(jmeno) == OrizniVpravo(PrihlasenyJmeno());
}

// Starts false and changes only through the returned reference.
bool& Verbose() {
    static bool v = false;
    return v;
}

// Index 1 is used because index 0 is the program name. A list with only the program name answers
// false, and "VERBOSE" counts too.
bool JeVerbose(const QStringList& argumenty) {
    return argumenty.size() > 1 && argumenty.at(1).toLower() == QLatin1String("verbose");
}

namespace {

// HesloHash may be absent from the table, which hashZaznamu and the savers test with hasField.
const QString kHesloHash = QStringLiteral("HesloHash");
const QString kHeslo = QStringLiteral("Heslo");
const QString kPrijmeni = QStringLiteral("PRIJMENI");

// Empty both when the table lacks the field and when the record holds no hash, and callers treat
// the two cases alike.
QString hashZaznamu(Table& t) {
    return t.hasField(kHesloHash) ? t.field(kHesloHash).asString() : QString();
}

// A stored hash decides alone through OverHeslo. Only without one is the plain Heslo compared,
// upper-cased on both sides. An empty plain field never matches, so a record with neither a hash
// nor a password accepts nothing.
bool hesloZaznamu(Table& t, const QString& heslo) {
    const QString hash = hashZaznamu(t);
    if (!hash.isEmpty()) return OverHeslo(heslo, hash);
    const QString stare = t.field(kHeslo).asString();
    return !stare.isEmpty() && czech::upper(stare) == czech::upper(heslo);
}

Table& sdilena(Table* t, const char16_t* adresa) {
    return TDataCis::sdilena(t, QString::fromUtf16(adresa));
}

// A shared table opened for one operation: closed again afterwards when it was closed before.
class Otevrena {
public:
    // otevrel_ is taken before opening, so only a table this guard opened is closed again, and an
    // already active table stays open.
    explicit Otevrena(Table& t) : t_(t), otevrel_(!t.active()) {
        if (otevrel_) t_.open();
    }
    // A pending edit or insert is cancelled before closing. Exceptions are swallowed because a
    // destructor also runs during unwinding, where a second throw would terminate the program.
    ~Otevrena() {
        if (!otevrel_) return;
        try {
            if (t_.state() == TableState::Edit || t_.state() == TableState::Insert) t_.cancel();
            t_.close();
        } catch (...) {
        }
    }
    // A copy would close the table a second time.
    Otevrena(const Otevrena&) = delete;
    Otevrena& operator=(const Otevrena&) = delete;
    Table& operator*() const { return t_; }
    Table* operator->() const { return &t_; }

private:
    Table& t_;
    bool otevrel_;
};

// The shared rights table limited to the rows of one surname (bound as a key range, so an
// apostrophe in a surname is just a letter); order, range and filter are restored afterwards.
class PravaPrijmeni {
public:
    // tabulka_ is declared first, so it is initialised first and index_ and filtr_ read the
    // settings of the already opened table. Filtering is switched off so the range alone picks the
    // rows, and the Prijmeni index makes the range apply to the surname key.
    PravaPrijmeni(TDataCis& dm, const QString& prijmeni)
        : tabulka_(sdilena(dm.TableModul, kTabulkaModuly)), index_(tabulka_->indexName()),
          filtr_(tabulka_->filtered()) {
        tabulka_->setFiltered(false);
        tabulka_->setIndexName(QStringLiteral("Prijmeni"));
        omez(prijmeni);
    }
    // The constructor's steps are undone in reverse. After this body the Otevrena member closes
    // the table if it opened it.
    ~PravaPrijmeni() {
        try {
            tabulka_->cancelRange();
            tabulka_->setIndexName(index_);
            tabulka_->setFiltered(filtr_);
        } catch (...) {
        }
    }
    // The key is normalised exactly as UlozPrava writes the rows, so "Novak" and "NOVAK" select
    // the same rows.
    void omez(const QString& prijmeni) {
        const QString klic = czech::upper(OrizniVpravo(prijmeni));
        tabulka_->setRange({klic}, {klic});
    }
    Table& operator*() const { return *tabulka_; }
    Table* operator->() const { return &*tabulka_; }

private:
    Otevrena tabulka_;
    QString index_;
    bool filtr_;
};

} // namespace

// A linear scan in which the first matching record wins. UlozZamestnance refuses a password that
// another employee already holds, which keeps the answer unique.
std::optional<QString> NajdiZamestnancePodleHesla(TDataCis& dm, const QString& heslo,
                                                  QString* jmeno) {
    if (heslo.isEmpty()) return std::nullopt;
    Otevrena z(sdilena(dm.TableZamest, kTabulkaZamest));
    for (z->first(); !z->eof(); z->next()) {
        if (!hesloZaznamu(*z, heslo)) continue;
        const QString prijmeni = z->field(kPrijmeni).asString();
        if (jmeno) *jmeno = z->field(QStringLiteral("JMENO")).asString();
        // The record is rehashed only when the match came through the plain field and the table
        // can hold a hash. The same post clears Heslo, so the next login goes through OverHeslo.
        if (hashZaznamu(*z).isEmpty() && z->hasField(kHesloHash)) {
            // An old plain password: it becomes a hash now.
            z->edit();
            z->field(kHesloHash).setString(HashHesla(heslo));
            z->field(kHeslo).clear();
            z->post();
        }
        return prijmeni;
    }
    return std::nullopt;
}

// A blank surname answers the empty set without touching the table. Codes are trimmed and
// upper-cased so they compare with the ModulyPrav codes and kPravoSpravce.
QSet<QString> NactiPrava(TDataCis& dm, const QString& prijmeni) {
    QSet<QString> out;
    if (OrizniVpravo(prijmeni).isEmpty()) return out;
    PravaPrijmeni m(dm, prijmeni);
    for (m->first(); !m->eof(); m->next())
        out.insert(m->field(QStringLiteral("Modul")).asString().trimmed().toUpper());
    return out;
}

// Every row in the surname's range is deleted, then one row is inserted per granted code. The loop
// walks ModulyPrav, so with moduly {FAV, DL, XYZ} it writes DL, then FAV, and drops XYZ. The
// surname is written in the same form as the range key, so the new rows fall inside the range.
void UlozPrava(TDataCis& dm, const QString& prijmeni, const QSet<QString>& moduly) {
    Database::Transaction tr(dm.database());
    PravaPrijmeni m(dm, prijmeni);
    m->first();
    while (!m->isEmpty())
        m->remove();
    for (const ModulPrava& mp : ModulyPrav()) {
        if (!moduly.contains(mp.kod)) continue;
        m->insert();
        m->field(QStringLiteral("Prijmeni")).setString(czech::upper(OrizniVpravo(prijmeni)));
        m->field(QStringLiteral("Modul")).setString(mp.kod);
        m->post();
    }
    tr.commit();
}

// Nothing happens for a blank old surname, for a new surname equal to the old one after
// normalising, or when the old surname has no rights. The old rights are merged into any the new
// surname already has. Example: NOVAK {DL} renamed to DVORAK {FAV} gives DVORAK {DL, FAV}. The
// NOVAK rows are deleted only when PocetZamestnancu finds nobody left with that surname;
// UlozZamestnance calls this after its post.
void PrejmenujPrava(TDataCis& dm, const QString& stary, const QString& novy) {
    if (OrizniVpravo(stary).isEmpty() ||
        czech::upper(OrizniVpravo(stary)) == czech::upper(OrizniVpravo(novy)))
        return;
    const QSet<QString> prava = NactiPrava(dm, stary);
    if (prava.isEmpty()) return;
    Database::Transaction tr(dm.database());
    QSet<QString> nova = NactiPrava(dm, novy);
    nova.unite(prava);
    UlozPrava(dm, novy, nova);
    if (dm.PocetZamestnancu(stary) == 0) UlozPrava(dm, stary, {});
    tr.commit();
}

// With kMinDelkaHesla at 4, this reads "nejméně 4 znaky".
QString PravidloHesla() {
    return QStringLiteral("nejméně %1 znaky").arg(kMinDelkaHesla);
}

// Length is checked first, so ("abc", "abd") is refused as too short rather than as differing.
// ("abcd", "abce") differs. ("", "") answers nothing.
std::optional<QString> OdmitnutiNovehoHesla(const QString& heslo, const QString& hesloZnovu) {
    if (!heslo.isEmpty() && heslo.size() < kMinDelkaHesla)
        return QStringLiteral("Heslo musí mít %1.").arg(PravidloHesla());
    if (heslo != hesloZnovu) return QStringLiteral("Zadaná hesla se neshodují, zadejte je znovu.");
    return std::nullopt;
}

// The refusals come in order: too short, a wait after wrong logins, held by another employee. Each
// shows its message and returns with nothing posted. hesloOdmitnuto is set true up front so every
// early return reports a password refusal, and it turns false only once the checks pass.
bool UlozZamestnance(TDataCis& dm, const QString& noveHeslo, const QString& puvodniPrijmeni,
                     bool* hesloOdmitnuto) {
    Table& zamest = sdilena(dm.TableZamest, kTabulkaZamest);
    Database& db = dm.database();
    if (hesloOdmitnuto) *hesloOdmitnuto = true;
    if (!noveHeslo.isEmpty() && noveHeslo.size() < kMinDelkaHesla) {
        showMessage(
            MessageKind::Error, QStringLiteral("Chyba"),
            QStringLiteral("Heslo musí mít %1. Zaměstnanec nebude uložen.").arg(PravidloHesla()));
        return false;
    }
    if (!noveHeslo.isEmpty()) {
        // A refusal tells that the password is somebody's: such attempts wait as wrong logins
        // do, and are counted with them.
        ChybnaPrihlaseni chyby(db.root());
        if (const int s = chyby.cekani()) {
            showMessage(MessageKind::Error, QStringLiteral("Chyba"),
                        TextCekani(s) + QStringLiteral(" Zaměstnanec nebude uložen."));
            return false;
        }
        // A separate cursor on the same table, so the scan does not move the shared record that is
        // being edited or inserted.
        Table ostatni(db, QString::fromUtf16(kTabulkaZamest));
        ostatni.open();
        const bool vlozeni = zamest.state() == TableState::Insert;
        for (ostatni.first(); !ostatni.eof(); ostatni.next()) {
            // The edited record is skipped by bookmark, so keeping one's own password is no
            // conflict. A record being inserted has no stored row to skip.
            if (!vlozeni && ostatni.bookmark() == zamest.bookmark()) continue;
            if (hesloZaznamu(ostatni, noveHeslo)) {
                // Passwords identify the employee, so they must differ; whose it is stays
                // unsaid.
                chyby.odmitnutaZmenaHesla(zamest.field(kPrijmeni).asString());
                showMessage(MessageKind::Error, QStringLiteral("Chyba"),
                            QStringLiteral("Toto heslo nelze použít, zadejte jiné heslo. "
                                           "Zaměstnanec nebude uložen."));
                return false;
            }
        }
    }
    if (hesloOdmitnuto) *hesloOdmitnuto = false;
    // The password fields, the post and the moving of rights share this transaction and are
    // committed together.
    Database::Transaction tr(db);
    if (!noveHeslo.isEmpty()) {
        if (zamest.hasField(kHesloHash)) {
            zamest.field(kHesloHash).setString(HashHesla(noveHeslo));
            zamest.field(kHeslo).clear();
        } else {
            // Without a HesloHash field the password is stored plain in upper case, matching how
            // hesloZaznamu compares plain passwords.
            zamest.field(kHeslo).setString(czech::upper(noveHeslo));
        }
    }
    const QString novePrijmeni = zamest.field(kPrijmeni).asString();
    try {
        zamest.post();
    } catch (const Abort&) {
        // On this path tr is left uncommitted.
        return false; // the storage rule's message was shown; the record stays in edit
    }
    PrejmenujPrava(dm, puvodniPrijmeni, novePrijmeni);
    tr.commit();
    return true;
}

std::optional<QString> OdmitnutiNovehoZamestnance(bool spravce) {
    if (spravce) return std::nullopt;
    return QStringLiteral("Nového zaměstnance může zapsat jen správce uživatelů.");
}

// Without SPRAVCE, the logged-in employee may still edit the record that JePrihlaseny matches.
std::optional<QString> OdmitnutiOpravyZamestnance(bool spravce, const QString& prijmeni,
                                                  const QString& jmeno) {
    if (spravce || JePrihlaseny(prijmeni, jmeno)) return std::nullopt;
    return QStringLiteral("Opravit lze jen vlastní záznam. Záznamy ostatních zaměstnanců "
                          "opravuje správce uživatelů.");
}

// Counts employees, not surnames. Each surname holding SPRAVCE is collected once after
// normalising, then PocetZamestnancu counts the employees who bear it. Example: rows for "Novak"
// and "NOVAK" both granting SPRAVCE count once, and two employees named Novak give 2.
int PocetSpravcu(TDataCis& dm) {
    // Few rows: the rights table is read through a cursor of its own.
    Table moduly(dm.database(), QString::fromUtf16(kTabulkaModuly));
    moduly.open();
    QSet<QString> prijmeni;
    for (moduly.first(); !moduly.eof(); moduly.next())
        if (moduly.field(QStringLiteral("Modul")).asString().trimmed().toUpper() == kPravoSpravce)
            prijmeni.insert(
                czech::upper(OrizniVpravo(moduly.field(QStringLiteral("Prijmeni")).asString())));
    int n = 0;
    for (const QString& p : std::as_const(prijmeni))
        n += dm.PocetZamestnancu(p);
    return n;
}

namespace {

bool maSpravce(TDataCis& dm, const QString& prijmeni) {
    return NactiPrava(dm, prijmeni).contains(kPravoSpravce);
}

const QString kPosledniSpravce =
    QStringLiteral("Data musí mít alespoň jednoho správce uživatelů. Nejprve udělte právo "
                   "„Správce uživatelů“ jinému zaměstnanci.");

// Labels come in ModulyPrav order whatever the set's order, and codes not listed there are left
// out.
QString popiskyPrav(const QSet<QString>& prava) {
    QStringList out;
    for (const ModulPrava& m : ModulyPrav())
        if (prava.contains(m.kod)) out << m.popisek;
    return out.join(QStringLiteral(", "));
}

bool stejnePrijmeni(const QString& a, const QString& b) {
    return czech::upper(OrizniVpravo(a)) == czech::upper(OrizniVpravo(b));
}

} // namespace

// The last-administrator check applies only when this surname holds SPRAVCE. If two employees
// share an administrator surname, the count is 2, so deleting one of them is allowed.
std::optional<QString> OdmitnutiSmazaniZamestnance(TDataCis& dm, bool spravce,
                                                   const QString& prijmeni, const QString& jmeno) {
    if (!spravce) return QStringLiteral("Zaměstnance může smazat jen správce uživatelů.");
    if (JePrihlaseny(prijmeni, jmeno))
        return QStringLiteral("Přihlášeného zaměstnance nelze smazat.");
    if (maSpravce(dm, prijmeni) && PocetSpravcu(dm) <= 1)
        return QStringLiteral("Zaměstnanec je posledním správcem uživatelů a nelze jej smazat. ") +
               kPosledniSpravce;
    return std::nullopt;
}

// Keeping SPRAVCE, or changing a surname without it, is always allowed. Otherwise every employee
// of this surname loses it. Example: with 3 administrators, 2 of them NOVAK, 1 remains and the
// change is allowed; if all 3 are NOVAK, none remains and it is refused.
std::optional<QString> OdmitnutiZmenyPrav(TDataCis& dm, const QString& prijmeni,
                                          const QSet<QString>& moduly) {
    if (moduly.contains(kPravoSpravce) || !maSpravce(dm, prijmeni)) return std::nullopt;
    if (PocetSpravcu(dm) - dm.PocetZamestnancu(prijmeni) > 0) return std::nullopt;
    return QStringLiteral("Právo „Správce uživatelů“ nelze odebrat poslednímu správci. ") +
           kPosledniSpravce;
}

// An empty answer means no question: the surname is blank, is unchanged as stejnePrijmeni compares
// it, or carries no rights.
QString OtazkaJmenovcu(TDataCis& dm, const QString& prijmeni, const QString& puvodniPrijmeni) {
    if (OrizniVpravo(prijmeni).isEmpty() || stejnePrijmeni(prijmeni, puvodniPrijmeni)) return {};
    const QSet<QString> prava = NactiPrava(dm, prijmeni);
    if (prava.isEmpty()) return {};
    return QStringLiteral("Přístupová práva se vedou podle příjmení: zaměstnanec získá "
                          "přístupová práva zaměstnanců s příjmením %1 (%2). Chcete jej přesto "
                          "uložit?")
        .arg(czech::upper(OrizniVpravo(prijmeni)), popiskyPrav(prava));
}

std::optional<QString> OdmitnutiPrijmeni(TDataCis& dm, bool spravce, const QString& prijmeni,
                                         const QString& puvodniPrijmeni) {
    // A non-empty question from OtazkaJmenovcu means the surname carries rights, and only SPRAVCE
    // may take such a surname.
    if (spravce || OtazkaJmenovcu(dm, prijmeni, puvodniPrijmeni).isEmpty()) return std::nullopt;
    return QStringLiteral("S příjmením %1 jsou spojena přístupová práva; takové příjmení může "
                          "zaměstnanci dát jen správce uživatelů.")
        .arg(czech::upper(OrizniVpravo(prijmeni)));
}

// The employee's own record is found first, and the ChybnaPrihlaseni wait is checked before the
// present password, so no password is compared while attempts must wait. Only a wrong present
// password or a wait sets chybneStare. UlozZamestnance gets the unchanged surname, so no rights
// move. On a refusal the edit begun here is cancelled, so the shared record is not left in edit.
bool ZmenVlastniHeslo(TDataCis& dm, const QString& stare, const QString& nove,
                      const QString& noveZnovu, bool* chybneStare) {
    auto chyba = [](const QString& text) {
        showMessage(MessageKind::Error, QStringLiteral("Chyba"), text);
        return false;
    };
    if (chybneStare) *chybneStare = false;
    Otevrena z(sdilena(dm.TableZamest, kTabulkaZamest));
    // The employee's own record: the surname and first name of the login.
    bool nalezen = false;
    for (z->first(); !z->eof(); z->next())
        if (JePrihlaseny(z->field(kPrijmeni).asString(),
                         z->field(QStringLiteral("JMENO")).asString())) {
            nalezen = true;
            break;
        }
    if (!nalezen) return chyba(QStringLiteral("Přihlášený zaměstnanec v datech není."));
    // A wrong present password is a guess as a wrong login is: it waits and counts the same.
    ChybnaPrihlaseni chyby(dm.database().root());
    if (const int s = chyby.cekani()) {
        if (chybneStare) *chybneStare = true;
        return chyba(TextCekani(s));
    }
    if (!hesloZaznamu(*z, stare)) {
        if (chybneStare) *chybneStare = true;
        chyby.odmitnutaZmenaHesla(z->field(kPrijmeni).asString());
        return chyba(QStringLiteral("Současné heslo není správné."));
    }
    // An empty password would mean "keep the stored one" to UlozZamestnance, so it is refused
    // here.
    if (nove.isEmpty()) return chyba(QStringLiteral("Zadejte nové heslo."));
    if (const auto odmitnuti = OdmitnutiNovehoHesla(nove, noveZnovu)) return chyba(*odmitnuti);
    z->edit();
    if (!UlozZamestnance(dm, nove, z->field(kPrijmeni).asString())) {
        if (z->state() == TableState::Edit) z->cancel();
        return false;
    }
    return true;
}

bool MaZamestnance(TDataCis& dm) {
    // The shared table is opened only for the check and closed again if it was closed.
    Otevrena z(sdilena(dm.TableZamest, kTabulkaZamest));
    return !z->isEmpty();
}

// The insert, the save and the grant all run in one transaction. The surname is read back after
// setString, so the rights go to the value as the field stores it. Every code of ModulyPrav is
// granted, SPRAVCE among them. An empty original surname leaves PrejmenujPrava with nothing to do.
bool VytvorSpravce(TDataCis& dm, const QString& prijmeni, const QString& heslo,
                   const QString& hesloZnovu) {
    auto chyba = [](const QString& text) {
        showMessage(MessageKind::Error, QStringLiteral("Chyba"), text);
        return false;
    };
    if (prijmeni.trimmed().isEmpty()) return chyba(QStringLiteral("Zadejte příjmení správce."));
    if (heslo.isEmpty()) return chyba(QStringLiteral("Zadejte heslo správce."));
    if (const auto odmitnuti = OdmitnutiNovehoHesla(heslo, hesloZnovu)) return chyba(*odmitnuti);
    Database::Transaction tr(dm.database());
    Otevrena z(sdilena(dm.TableZamest, kTabulkaZamest));
    z->insert();
    z->field(kPrijmeni).setString(prijmeni.trimmed());
    const QString ulozene = z->field(kPrijmeni).asString();
    if (!UlozZamestnance(dm, heslo, QString())) {
        // A refused save cancels the insert, so the shared table is not left with a pending
        // record.
        if (z->state() == TableState::Insert) z->cancel();
        return false;
    }
    QSet<QString> vse;
    for (const ModulPrava& m : ModulyPrav())
        vse.insert(m.kod);
    UlozPrava(dm, ulozene, vse);
    tr.commit();
    return true;
}

} // namespace brix
