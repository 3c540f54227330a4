#pragma once

namespace CorvaFramework
{

// Installs the download module as the application's download service, the whole-file downloads as
// the loading services' byte request, and the configured resource folders as the download module's
// path-type source. Called once at start-up; idempotent.
void InstallDownloadServices();

} // namespace CorvaFramework
