#include "platform/programs/journal_stream.h"

#ifdef TZGM_HAVE_SYSTEMD
#include <syslog.h>
#include <systemd/sd-journal.h>
#endif

namespace tzgm::platform {

int openJournalStream(const QString& identifier) {
#ifdef TZGM_HAVE_SYSTEMD
    const int fd = sd_journal_stream_fd(identifier.toUtf8().constData(), LOG_INFO, 0);
    return fd >= 0 ? fd : -1;
#else
    Q_UNUSED(identifier);
    return -1;
#endif
}

} // namespace tzgm::platform
