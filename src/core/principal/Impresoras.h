#pragma once

#include <QString>
#include <QStringList>

/// The printers of the system as the printer toolbar lists them.
struct ImpresorasSistema
{
    QString predeterminada;
    QStringList instaladas; // device names, in the system's order

    /// What the print system reports now.
    static ImpresorasSistema Leer();
};

/// The program's one current printer, shared by every window and every printout: the one
/// last made current by the printer toolbar, a window or a print job. Printouts open their
/// canvas on it.
class Impresoras
{
public:
    /// Takes `sistema` as the installed printers, its default printer current.
    static void Poner(const ImpresorasSistema& sistema);
    static const QStringList& Instaladas();

    /// The current printer's device name (empty: the system's default, or none).
    static QString Actual();
    /// Its position in the installed list; -1 when it is not listed.
    static int PosicionActual();

    /// Makes current the first installed printer, in the system's order, whose device name
    /// equals `nombre` exactly (letter case included). False, the current one left, when none
    /// does.
    static bool HacerActual(const QString& nombre);
};
