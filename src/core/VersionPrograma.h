#pragma once

#include <QString>

/// The program's version as the build defines it (the project version of the build files).
int VersionMayor();
int VersionMenor();
int VersionRevision();

/// "Version " and the three numbers joined by ".", without leading zeros ("Version 6.3.1").
QString TextoVersion();
