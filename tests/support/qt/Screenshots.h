#pragma once

#include <QString>

// Where a test saves a picture for a reviewer: `name` in the screenshots folder under the build folder
// (made if missing).
QString screenshotPath(const QString& name);
