#include "isdoc_schema.h"

#include <QFile>
#include <QTemporaryDir>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <memory>

namespace brix::faktura {

namespace {

// The first error libxml2 reports, with its line.
struct PrvniChyba {
    QString text;
    static void zachyt(void* kam, const xmlError* e) {
        auto* ch = static_cast<PrvniChyba*>(kam);
        if (!ch->text.isEmpty() || !e || e->level < XML_ERR_ERROR) return;
        ch->text = QStringLiteral("řádek %1: %2")
                       .arg(e->line)
                       .arg(QString::fromUtf8(e->message ? e->message : "").trimmed());
    }
};

void zachytChybu(void* kam, xmlErrorPtr e) {
    PrvniChyba::zachyt(kam, e);
}

// The schema, parsed from a copy of the resources (its include is resolved beside it); null
// when it cannot be read, which the checks then report.
struct Schema {
    QTemporaryDir dir;
    xmlSchemaPtr schema = nullptr;
    QString chyba;
    Schema() {
        for (const char* f : {"isdoc-invoice-6.0.2.xsd", "isdoc-core-6.0.2.xsd"}) {
            const QString name = QString::fromLatin1(f);
            if (!QFile::copy(QStringLiteral(":/isdoc/") + name, dir.filePath(name))) {
                chyba = QStringLiteral("Schéma ISDOC nelze připravit.");
                return;
            }
        }
        PrvniChyba ch;
        const QByteArray path =
            QFile::encodeName(dir.filePath(QStringLiteral("isdoc-invoice-6.0.2.xsd")));
        xmlSchemaParserCtxtPtr ctxt = xmlSchemaNewParserCtxt(path.constData());
        xmlSchemaSetParserStructuredErrors(ctxt, zachytChybu, &ch);
        schema = xmlSchemaParse(ctxt);
        xmlSchemaFreeParserCtxt(ctxt);
        if (!schema) chyba = QStringLiteral("Schéma ISDOC nelze načíst: %1").arg(ch.text);
    }
    ~Schema() {
        if (schema) xmlSchemaFree(schema);
    }
};

const Schema& schema() {
    static const Schema s;
    return s;
}

} // namespace

QString ChybaSchematuIsdoc(const QByteArray& xml) {
    const Schema& s = schema();
    if (!s.schema) return s.chyba;
    PrvniChyba ch;
    // Errors of the parser go to the handler while it reads; no network, no entities loaded.
    xmlSetStructuredErrorFunc(&ch, zachytChybu);
    const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlReadMemory(xml.constData(), int(xml.size()), "faktura.isdoc", nullptr, XML_PARSE_NONET),
        &xmlFreeDoc);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    if (!doc) return ch.text.isEmpty() ? QStringLiteral("Soubor není XML.") : ch.text;
    const std::unique_ptr<xmlSchemaValidCtxt, decltype(&xmlSchemaFreeValidCtxt)> v(
        xmlSchemaNewValidCtxt(s.schema), &xmlSchemaFreeValidCtxt);
    xmlSchemaSetValidStructuredErrors(v.get(), zachytChybu, &ch);
    const int r = xmlSchemaValidateDoc(v.get(), doc.get());
    if (r == 0) return QString();
    return ch.text.isEmpty() ? QStringLiteral("Soubor neodpovídá schématu ISDOC.") : ch.text;
}

} // namespace brix::faktura
