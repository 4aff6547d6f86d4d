/*
 * Caps what can be typed into a form's boxes at the width of the database columns behind them.
 * Widths are read once for the table, and each box is then limited according to its kind. Limits
 * only ever shrink, so calls may come in any order.
 */
#include "catalogs/LimitesCajas.h"

#include <algorithm>
#include <optional>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "core/db/AnchosColumnas.h"

namespace {
constexpr const char* propiedadLimite = "limiteTexto";
} // namespace

void LimitarTexto(QPlainTextEdit* caja, int limite)
{
    const QVariant antes = caja->property(propiedadLimite);
    caja->setProperty(propiedadLimite, antes.isValid() ? std::min(antes.toInt(), limite) : limite);
    if (antes.isValid())
        return;
    // Connected once; later calls only lower the property, which is read at each change: 50, then
    // 80, stays 50. setPlainText fires this signal again, but the text then fits and the recursion
    // ends.
    QObject::connect(caja, &QPlainTextEdit::textChanged, caja, [caja] {
        const int maximo = caja->property(propiedadLimite).toInt();
        if (caja->toPlainText().size() > maximo) {
            QTextCursor cursor = caja->textCursor();
            caja->setPlainText(caja->toPlainText().left(maximo));
            cursor.movePosition(QTextCursor::End);
            caja->setTextCursor(cursor);
        }
    });
}

void LimitarCaja(QWidget* caja, int limite)
{
    // A list that is not editable has no line edit, so nothing is limited.
    if (auto* combo = qobject_cast<QComboBox*>(caja))
        caja = combo->lineEdit();
    if (auto* linea = qobject_cast<QLineEdit*>(caja))
        linea->setMaxLength(std::min(linea->maxLength(), limite));
    else if (auto* texto = qobject_cast<QPlainTextEdit*>(caja))
        LimitarTexto(texto, limite);
}

void LimitarACajas(Conexion& conexion, const QString& tabla, const QList<CajaDeColumna>& cajas)
{
    const std::optional<AnchosTabla> anchos = AnchosDeColumnas(conexion, tabla);
    if (!anchos)
        return;
    for (const auto& [caja, columna] : cajas) {
        const auto ancho = anchos->constFind(columna.toLower());
        if (caja && ancho != anchos->cend())
            LimitarCaja(caja, LimiteDeCaja(*ancho));
    }
}
