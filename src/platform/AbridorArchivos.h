#pragma once

#include <QString>
#include <QStringList>

/// Hands files to the desktop: "open" shows a file with the program the desktop chooses,
/// "Print" sends it to the default printer. Neither waits for the program it starts.
class AbridorArchivos
{
public:
    virtual ~AbridorArchivos() = default;

    /// `xdg-open <archivo>`, detached. False when it could not be started.
    virtual bool Abrir(const QString& archivo);
    /// `lp <archivo>`, detached, once per call. False when it could not be started.
    virtual bool Imprimir(const QString& archivo);

    /// The installed opener, or the desktop one when none is installed.
    static AbridorArchivos& Actual();
    /// Installs `abridor` (not owned); nullptr goes back to the desktop one.
    static void Instalar(AbridorArchivos* abridor);
};

/// Records what it was asked to open or print and starts nothing: for tests.
class AbridorGrabador : public AbridorArchivos
{
public:
    bool Abrir(const QString& archivo) override
    {
        Abiertos.append(archivo);
        return true;
    }
    bool Imprimir(const QString& archivo) override
    {
        Impresos.append(archivo);
        return true;
    }

    QStringList Abiertos;
    QStringList Impresos;
};
