/*
 * Shows a fixed summary of the open connection: the company as a bold heading, then the
 * connection's code and description, then database, server and port. Everything is copied into
 * labels once, in the constructor, so later changes to the record do not show.
 */
#include "app/VentanaConexion.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

VentanaConexion::VentanaConexion(const RegistroConexion& registro, const QString& empresa,
                                 QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(registro.Descripcion);
    auto* columna = new QVBoxLayout(this);
    auto* titulo = new QLabel(u"Conectado a la empresa: "_s + empresa, this);
    QFont letra = titulo->font();
    letra.setPointSize(letra.pointSize() + 4);
    letra.setBold(true);
    titulo->setFont(letra);
    columna->addWidget(titulo);
    columna->addWidget(
        new QLabel(u"Conexión: "_s + registro.Codigo + u" - "_s + registro.Descripcion, this));
    columna->addWidget(new QLabel(u"Base de datos: "_s + registro.BaseDatos + u" en "_s
                                      + registro.Servidor + u":"_s + registro.Puerto,
                                  this));
    // Takes up the spare height, so the labels stay together at the top when the window grows.
    columna->addStretch();
    resize(520, 160);
}
