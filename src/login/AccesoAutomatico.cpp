/*
 * Reads a user and password from a local file and turns them into a function that types both into
 * the start-up window and presses its accept button. The path, owner and permissions are checked
 * before the contents are read. A failed check gives an empty function, which must be tested
 * before it is called.
 */
#include "login/AccesoAutomatico.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <unistd.h>

#include "login/FrmInicio.h"

using namespace Qt::StringLiterals;

std::function<void(FrmInicio&)> AccesoDesdeArchivo(const QString& ruta, QString* error)
{
    auto fallar = [error](const QString& causa) {
        if (error)
            *error = causa;
        return std::function<void(FrmInicio&)>();
    };
    const QFileInfo info(ruta);
    if (!info.isFile())
        return fallar(u"%1 no es un archivo."_s.arg(ruta));
    const QFile::Permissions ajenos = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    if (info.ownerId() != ::getuid() || (info.permissions() & ajenos))
        return fallar(u"%1 debe ser del usuario y solo él puede leerlo (modo 0600)."_s.arg(ruta));
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return fallar(archivo.errorString());
    QString usuario;
    QString contrasena;
    bool hayContrasena = false;
    while (!archivo.atEnd()) {
        // Trailing blanks stay part of the value; just the line ending goes.
        const QString linea = QString::fromUtf8(archivo.readLine()).remove(u'\r').remove(u'\n');
        if (linea.startsWith(u"user: "_s)) {
            usuario = linea.mid(6);
        } else if (linea.startsWith(u"password: "_s)) {
            // The flag, not the text, tells that the line was there, so an empty password after
            // "password: " is accepted.
            contrasena = linea.mid(10);
            hayContrasena = true;
        }
    }
    if (usuario.isEmpty() || !hayContrasena)
        return fallar(u"%1 no tiene las líneas \"user: \" y \"password: \"."_s.arg(ruta));
    // Both texts are captured by copy because the locals are gone when the function runs.
    return [usuario, contrasena](FrmInicio& ventana) {
        ventana.Combo1->setCurrentText(usuario);
        ventana.txtPassword->setText(contrasena);
        ventana.CmdAceptar->click();
    };
}
