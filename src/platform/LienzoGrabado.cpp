/*
 * Stands in for a printer by keeping the font, paper and copy settings in memory and appending
 * each accepted call to a list through Grabar. Text is measured against a printer object that is
 * never painted on. A refused picture, paper size, orientation or copy count returns before
 * Grabar, so it changes no setting and leaves no entry.
 */
#include "platform/LienzoGrabado.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPrinter>
#include <QStringList>

using namespace Qt::StringLiterals;

LienzoGrabado::LienzoGrabado()
    : m_medidor(std::make_unique<QPrinter>(QPrinter::HighResolution))
    , m_fuente(u"Arial"_s, 10)
{
    // Measuring against the PDF format keeps the widths independent of the resolution of a real
    // print queue.
    m_medidor->setOutputFormat(QPrinter::PdfFormat);
}

LienzoGrabado::~LienzoGrabado() = default;

void LienzoGrabado::Grabar(const QString& operacion, QList<double> valores, const QString& texto)
{
    // The font is copied into each entry, so later font changes do not alter what earlier calls
    // show. The font setters change the font before recording, so their own entry carries the new
    // one.
    m_llamadas.append({operacion, std::move(valores), texto, m_fuente.family(),
                       m_fuente.pointSizeF(), m_fuente.bold()});
}

QStringList LienzoGrabado::Operaciones() const
{
    QStringList nombres;
    for (const Llamada& llamada : m_llamadas)
        nombres.append(llamada.operacion);
    return nombres;
}

void LienzoGrabado::PonerFuente(const QString& nombre)
{
    m_fuente.setFamily(nombre);
    Grabar(u"PonerFuente"_s, {}, nombre);
}

void LienzoGrabado::PonerTamano(double puntos)
{
    // Zero or less keeps the current size but is still recorded: after PonerTamano(0) on the
    // initial font, the entry has value 0 and size 10.
    if (puntos > 0)
        m_fuente.setPointSizeF(puntos);
    Grabar(u"PonerTamano"_s, {puntos});
}

void LienzoGrabado::PonerNegrita(bool negrita)
{
    m_fuente.setBold(negrita);
    Grabar(u"PonerNegrita"_s, {negrita ? 1.0 : 0.0});
}

double LienzoGrabado::AnchoTexto(const QString& texto) const
{
    // The metrics are in dots of the measuring printer: at 1200 dots per inch, 600 dots give 600 *
    // 2.54 / 1200 = 1.27 cm.
    return QFontMetricsF(m_fuente, m_medidor.get()).horizontalAdvance(texto) * 2.54
        / m_medidor->resolution();
}

double LienzoGrabado::AltoTexto(const QString&) const
{
    // This is the line height of the font, whatever the text, so an empty text has the same
    // height.
    return QFontMetricsF(m_fuente, m_medidor.get()).height() * 2.54 / m_medidor->resolution();
}

void LienzoGrabado::Texto(double x, double y, const QString& texto)
{
    Grabar(u"Texto"_s, {x, y}, texto);
}

void LienzoGrabado::Linea(double x1, double y1, double x2, double y2)
{
    Grabar(u"Linea"_s, {x1, y1, x2, y2});
}

void LienzoGrabado::Cuadro(double x, double y, double ancho, double alto)
{
    Grabar(u"Cuadro"_s, {x, y, ancho, alto});
}

void LienzoGrabado::Elipse(double x, double y, double ancho, double alto)
{
    Grabar(u"Elipse"_s, {x, y, ancho, alto});
}

bool LienzoGrabado::Imagen(double x, double y, double ancho, double alto, const QImage& imagen)
{
    if (imagen.isNull())
        return false;
    // The picture's size stands for it: what a test can compare.
    Grabar(u"Imagen"_s, {x, y, ancho, alto}, u"%1x%2"_s.arg(imagen.width()).arg(imagen.height()));
    return true;
}

bool LienzoGrabado::PonerAnchoPapel(int twips)
{
    if (twips <= 0)
        return false;
    m_ancho = twips;
    Grabar(u"PonerAnchoPapel"_s, {double(twips)});
    return true;
}

bool LienzoGrabado::PonerAltoPapel(int twips)
{
    if (twips <= 0)
        return false;
    m_alto = twips;
    Grabar(u"PonerAltoPapel"_s, {double(twips)});
    return true;
}

bool LienzoGrabado::PonerOrientacion(int orientacion)
{
    if (orientacion != 1 && orientacion != 2)
        return false;
    // The sides swap only on a real change: 11906 by 16838 becomes 16838 by 11906 in landscape,
    // and asking for landscape again keeps that. The repeated call is still recorded.
    if (orientacion != m_orientacion)
        std::swap(m_ancho, m_alto);
    m_orientacion = orientacion;
    Grabar(u"PonerOrientacion"_s, {double(orientacion)});
    return true;
}

bool LienzoGrabado::PonerCopias(int copias)
{
    if (copias < 1)
        return false;
    m_copias = copias;
    Grabar(u"PonerCopias"_s, {double(copias)});
    return true;
}

void LienzoGrabado::FinDocumento()
{
    Grabar(u"FinDocumento"_s, {});
}
