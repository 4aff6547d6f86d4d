#include "printing/LineasTexto.h"

#include <algorithm>
#include <cmath>

#include "core/Windows1252.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int guionesMaximos = 160;

/// `columna` as a whole number (a half to the even one) when it lies in 0..255; 0 otherwise.
quint8 ColumnaAcotada(double columna)
{
    const double redondeada = std::nearbyint(columna);
    if (!(redondeada >= 0 && redondeada <= 255))
        return 0;
    return quint8(redondeada);
}

/// `texto` in lines of at most `ancho` characters, broken at spaces (a longer word at
/// `ancho`); the whole text as one line when `ancho` is not above 0 or the text fits.
QList<QByteArray> Partir(const QByteArray& texto, double ancho)
{
    if (!(ancho > 0) || texto.size() <= ancho || texto.contains('\n') || texto.contains('\r'))
        return {texto};
    const qsizetype limite = qsizetype(std::min(ancho, 255.0));
    QList<QByteArray> renglones;
    QByteArray actual;
    for (QByteArray palabra : texto.split(' ')) {
        if (palabra.isEmpty())
            continue;
        if (!actual.isEmpty() && actual.size() + 1 + palabra.size() <= limite) {
            actual += ' ' + palabra;
            continue;
        }
        if (!actual.isEmpty())
            renglones << actual;
        while (palabra.size() > limite) {
            renglones << palabra.left(limite);
            palabra.remove(0, limite);
        }
        actual = palabra;
    }
    if (!actual.isEmpty() || renglones.isEmpty())
        renglones << actual;
    return renglones;
}

} // namespace

void LineasTexto::Imprimir(const QList<FilaImpresion>& filas, const TextoDeFila& texto)
{
    for (qsizetype i = 0; i < filas.size(); ++i) {
        Colocar(filas[i], texto);
        if (i + 1 == filas.size() || filas[i + 1].Fila != filas[i].Fila) {
            EscribirLinea();
            Limpiar();
        }
    }
}

void LineasTexto::Colocar(const FilaImpresion& fila, const TextoDeFila& texto)
{
    if (m_renglones < 255)
        ++m_renglones;
    if (m_renglones > m_casillas.size())
        return;
    Casilla& casilla = m_casillas[m_renglones - 1];
    casilla = {};
    const QString& tipo = fila.Tipo;
    if (tipo == u"Linea"_s) {
        casilla.columna = ColumnaAcotada(fila.Columna);
        const double guiones = std::nearbyint(fila.Ancho);
        if (guiones > 0)
            casilla.texto.fill('-', qsizetype(std::min(guiones, double(guionesMaximos))));
        return;
    }
    if (tipo != u"Campo"_s && tipo != u"CampoT"_s && tipo != u"Valor"_s
        && !m_tiposAceptados.contains(tipo))
        return;
    // The length is counted in the bytes that reach the paper, one a character.
    const QList<QByteArray> renglones =
        Partir(Windows1252::Codificar(texto(fila)), std::nearbyint(fila.Ancho));
    qsizetype ancho = 0;
    for (const QByteArray& renglon : renglones)
        ancho = std::max(ancho, renglon.size());
    const double largo = double(ancho);
    if (fila.Alineacion == u"Derecha"_s)
        casilla.columna = ColumnaAcotada(fila.Columna - largo);
    else if (fila.Alineacion == u"Centro"_s)
        casilla.columna = ColumnaAcotada(fila.Columna - largo / 2);
    else
        casilla.columna = ColumnaAcotada(fila.Columna);
    // Every line of a wrapped text starts at the item's column.
    const QByteArray sangria(qsizetype(casilla.columna == 0 ? 0 : casilla.columna - 1), ' ');
    casilla.texto = renglones.join("\r\n" + sangria);
}

void LineasTexto::EscribirLinea()
{
    for (const Casilla& casilla : m_casillas) {
        const qsizetype columna = casilla.columna == 0 ? 1 : casilla.columna;
        if (m_posicion > columna) {
            m_bytes += "\r\n";
            m_bytes.append(columna - 1, ' ');
        } else {
            m_bytes.append(columna - m_posicion, ' ');
        }
        m_bytes += casilla.texto;
        // A text of several lines leaves the paper after its last line, and so the position.
        const qsizetype salto =
            std::max(casilla.texto.lastIndexOf('\n'), casilla.texto.lastIndexOf('\r'));
        m_posicion = salto < 0 ? columna + casilla.texto.size() : casilla.texto.size() - salto;
    }
}

void LineasTexto::Limpiar()
{
    m_casillas = {};
    m_renglones = 0;
}
