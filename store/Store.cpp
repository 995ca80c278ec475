/*
 * Takes the lock before opening the file, then hands its one connection to the records.
 */
#include "store/Store.h"

namespace store {

Store::Store(const std::string& dataFolder)
    : m_lock(dataFolder + FileName),
      m_file(OpenStoreFile(dataFolder + FileName)),
      m_photos(*m_file.Database),
      m_runs(*m_file.Database),
      m_pools(*m_file.Database)
{
}

} // namespace store
