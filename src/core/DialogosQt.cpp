#include "DialogosQt.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace {

QMessageBox::StandardButtons BotonesQt(Botones botones)
{
    switch (botones) {
    case Botones::Aceptar: return QMessageBox::Ok;
    case Botones::AceptarCancelar: return QMessageBox::Ok | QMessageBox::Cancel;
    case Botones::SiNo: return QMessageBox::Yes | QMessageBox::No;
    case Botones::SiNoCancelar: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Botones::ReintentarCancelar: return QMessageBox::Retry | QMessageBox::Cancel;
    case Botones::AbortarReintentarIgnorar:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon IconoQt(Icono icono)
{
    switch (icono) {
    case Icono::Ninguno: return QMessageBox::NoIcon;
    case Icono::Informacion: return QMessageBox::Information;
    case Icono::Advertencia: return QMessageBox::Warning;
    case Icono::Critico: return QMessageBox::Critical;
    case Icono::Pregunta: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

Respuesta RespuestaDe(int boton, Botones botones)
{
    switch (boton) {
    case QMessageBox::Ok: return Respuesta::Aceptar;
    case QMessageBox::Yes: return Respuesta::Si;
    case QMessageBox::No: return Respuesta::No;
    case QMessageBox::Retry: return Respuesta::Reintentar;
    case QMessageBox::Abort: return Respuesta::Abortar;
    case QMessageBox::Ignore: return Respuesta::Ignorar;
    case QMessageBox::Cancel: return Respuesta::Cancelar;
    default:
        // Closed with Escape or the window's close button.
        return botones == Botones::Aceptar ? Respuesta::Aceptar
             : botones == Botones::SiNo    ? Respuesta::No
                                           : Respuesta::Cancelar;
    }
}

} // namespace

Respuesta DialogosQt::Mensaje(const QString& texto, Botones botones, Icono icono,
                              const QString& titulo)
{
    QMessageBox caja(IconoQt(icono), titulo, texto, BotonesQt(botones),
                     QApplication::activeWindow());
    return RespuestaDe(caja.exec(), botones);
}

std::optional<QString> DialogosQt::Entrada(const QString& texto, const QString& titulo,
                                           const QString& porDefecto)
{
    bool aceptado = false;
    const QString valor = QInputDialog::getText(QApplication::activeWindow(), titulo, texto,
                                                QLineEdit::Normal, porDefecto, &aceptado);
    if (!aceptado)
        return std::nullopt;
    return valor;
}
