#pragma once

#include <functional>

#include <QString>

class FrmInicio;

/// A login typed for the user from a file of the form "user: NAME" and "password: TEXT", one
/// a line (the demo company's file). The file must belong to the user running the program and
/// be readable by nobody else, since it holds a password. The result fills the start-up
/// window's user and password and presses "&Aceptar", so the login checks them as typed;
/// empty, with the cause in `error`, when the file cannot be used.
std::function<void(FrmInicio&)> AccesoDesdeArchivo(const QString& ruta, QString* error = nullptr);
