#pragma once

#include <QWidget>

#include "core/RegistroConexion.h"

/// Until the real start-up exists: a plain window saying which company the station is
/// connected to.
class VentanaConexion : public QWidget
{
    Q_OBJECT

public:
    VentanaConexion(const RegistroConexion& registro, const QString& empresa,
                    QWidget* parent = nullptr);
};
