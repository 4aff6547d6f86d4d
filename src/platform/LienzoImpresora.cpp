/*
 * Draws a printout on a QPrinter, either a print queue or a PDF file. Nothing starts until the
 * first drawing call: Pintor then opens the painter, and FinDocumento or the destructor closes it,
 * which completes the document. Callers work in centimetres and twips; Puntos turns positions into
 * dots, and the paper methods go through millimetres. The font is held apart from the painter, so
 * it can be set and measured before any document exists.
 */
#include "platform/LienzoImpresora.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>

using namespace Qt::StringLiterals;

namespace {

// There are 1440 twips and 25.4 mm to the inch, about 56.69 twips per millimetre. The 210 mm width
// of A4 gives 11905.5, rounded to 11906.
constexpr double twipsPorMilimetro = 1440 / 25.4;

} // namespace

LienzoImpresora::LienzoImpresora()
    : m_impresora(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // Positions count from the printable page, as the formats were laid out.
    m_impresora->setFullPage(false);
    m_fuente = QFont(u"Arial"_s, 10);
}

std::unique_ptr<LienzoImpresora> LienzoImpresora::EnCola(const QString& impresora)
{
    std::unique_ptr<LienzoImpresora> lienzo(new LienzoImpresora);
    lienzo->m_impresora->setOutputFormat(QPrinter::NativeFormat);
    // An empty name leaves the printer that QPrinter chose by itself.
    if (!impresora.isEmpty())
        lienzo->m_impresora->setPrinterName(impresora);
    return lienzo;
}

std::unique_ptr<LienzoImpresora> LienzoImpresora::EnPdf(const QString& ruta)
{
    std::unique_ptr<LienzoImpresora> lienzo(new LienzoImpresora);
    lienzo->m_impresora->setOutputFormat(QPrinter::PdfFormat);
    lienzo->m_impresora->setOutputFileName(ruta);
    return lienzo;
}

LienzoImpresora::~LienzoImpresora()
{
    // A painter must end before its printer is destroyed; this also completes a document that had
    // no FinDocumento.
    if (m_pintor.isActive())
        m_pintor.end();
}

// Gives the painter ready to draw, starting the document if none is active, or null when the
// printer cannot start. Each drawing method must go through here and accept null.
QPainter* LienzoImpresora::Pintor()
{
    if (!m_pintor.isActive()) {
        // A printer that cannot start (no such queue, no default) prints nothing.
        if (m_fallido || !m_pintor.begin(m_impresora.get())) {
            // The failure is remembered, so later drawing calls on this canvas return at once
            // without trying the printer again.
            m_fallido = true;
            return nullptr;
        }
        m_pintor.setBackgroundMode(Qt::TransparentMode);
        m_pintor.setBrush(Qt::NoBrush);
        // Width 0 is a cosmetic pen: one dot wide at any resolution.
        m_pintor.setPen(QPen(Qt::black, 0));
    }
    // Set on each call because the font setters change m_fuente alone; without this, a change made
    // during a document would not reach the painter.
    m_pintor.setFont(m_fuente);
    return &m_pintor;
}

double LienzoImpresora::Puntos(double centimetros) const
{
    // At 1200 dots per inch, 2.54 cm gives 1200 dots and 1 cm about 472.4; the fraction is kept.
    return centimetros / 2.54 * m_impresora->resolution();
}

void LienzoImpresora::PonerFuente(const QString& nombre)
{
    m_fuente.setFamily(nombre);
}

void LienzoImpresora::PonerTamano(double puntos)
{
    if (puntos > 0)
        m_fuente.setPointSizeF(puntos);
}

void LienzoImpresora::PonerNegrita(bool negrita)
{
    m_fuente.setBold(negrita);
}

double LienzoImpresora::AnchoTexto(const QString& texto) const
{
    // The reverse of Puntos, from dots to centimetres, using the same printer and font as the
    // drawing so that measured and printed widths agree.
    return QFontMetricsF(m_fuente, m_impresora.get()).horizontalAdvance(texto) * 2.54
        / m_impresora->resolution();
}

double LienzoImpresora::AltoTexto(const QString&) const
{
    return QFontMetricsF(m_fuente, m_impresora.get()).height() * 2.54 / m_impresora->resolution();
}

void LienzoImpresora::Texto(double x, double y, const QString& texto)
{
    QPainter* pintor = Pintor();
    if (!pintor)
        return;
    // The point given is the text's top; QPainter places by the baseline.
    pintor->drawText(
        QPointF(Puntos(x), Puntos(y) + QFontMetricsF(m_fuente, m_impresora.get()).ascent()), texto);
}

void LienzoImpresora::Linea(double x1, double y1, double x2, double y2)
{
    if (QPainter* pintor = Pintor())
        pintor->drawLine(QPointF(Puntos(x1), Puntos(y1)), QPointF(Puntos(x2), Puntos(y2)));
}

void LienzoImpresora::Cuadro(double x, double y, double ancho, double alto)
{
    if (QPainter* pintor = Pintor())
        pintor->drawRect(QRectF(Puntos(x), Puntos(y), Puntos(ancho), Puntos(alto)));
}

void LienzoImpresora::Elipse(double x, double y, double ancho, double alto)
{
    if (QPainter* pintor = Pintor())
        pintor->drawEllipse(QRectF(Puntos(x), Puntos(y), Puntos(ancho), Puntos(alto)));
}

bool LienzoImpresora::Imagen(double x, double y, double ancho, double alto, const QImage& imagen)
{
    // Tested before Pintor, so a null picture does not start a document.
    if (imagen.isNull())
        return false;
    QPainter* pintor = Pintor();
    if (!pintor)
        return false;
    pintor->drawImage(QRectF(Puntos(x), Puntos(y), Puntos(ancho), Puntos(alto)), imagen);
    return true;
}

int LienzoImpresora::AnchoPapel() const
{
    // Millimetres keep the fraction that whole points would lose.
    return qRound(m_impresora->pageLayout().fullRect(QPageLayout::Millimeter).width()
                  * twipsPorMilimetro);
}

int LienzoImpresora::AltoPapel() const
{
    return qRound(m_impresora->pageLayout().fullRect(QPageLayout::Millimeter).height()
                  * twipsPorMilimetro);
}

// Both sides are set together because QPrinter takes a whole page size; PonerAnchoPapel and
// PonerAltoPapel read the other side back from the current layout. Returns false for a side of
// zero or less, or when the printer refuses the size.
bool LienzoImpresora::PonerPapel(double anchoTwips, double altoTwips)
{
    if (anchoTwips <= 0 || altoTwips <= 0)
        return false;
    // The size is given as the sheet is held, whatever its orientation.
    QSizeF milimetros(anchoTwips / twipsPorMilimetro, altoTwips / twipsPorMilimetro);
    // QPageSize describes the sheet upright and the layout turns it for landscape. For a landscape
    // A4 the caller's 16838 by 11906 twips is 297 by 210 mm, passed on as 210 by 297; without the
    // swap the sides would come back exchanged.
    if (m_impresora->pageLayout().orientation() == QPageLayout::Landscape)
        milimetros.transpose();
    return m_impresora->setPageSize(
        QPageSize(milimetros, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
}

bool LienzoImpresora::PonerAnchoPapel(int twips)
{
    return PonerPapel(twips, AltoPapel());
}

bool LienzoImpresora::PonerAltoPapel(int twips)
{
    return PonerPapel(AnchoPapel(), twips);
}

int LienzoImpresora::Orientacion() const
{
    return m_impresora->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

bool LienzoImpresora::PonerOrientacion(int orientacion)
{
    if (orientacion != 1 && orientacion != 2)
        return false;
    // The layout's full rectangle follows the orientation, so AnchoPapel and AltoPapel exchange
    // their values after a change.
    return m_impresora->setPageOrientation(orientacion == 2 ? QPageLayout::Landscape
                                                            : QPageLayout::Portrait);
}

int LienzoImpresora::Copias() const
{
    return m_impresora->copyCount();
}

bool LienzoImpresora::PonerCopias(int copias)
{
    if (copias < 1)
        return false;
    m_impresora->setCopyCount(copias);
    return true;
}

void LienzoImpresora::FinDocumento()
{
    // With nothing drawn the painter was never started, so nothing is sent. A drawing call after
    // this one starts a new document with the same font and printer settings.
    if (m_pintor.isActive())
        m_pintor.end();
}
