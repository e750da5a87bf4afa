/*
 * Assigning a default-constructed record resets every field; keyId is saved beforehand and
 * restored afterwards.
 */
#include "FileRecord.h"

void clearFileRecord(FileRecord& r)
{
    const qint32 key = r.keyId;
    r = FileRecord{};
    r.keyId = key;
}
