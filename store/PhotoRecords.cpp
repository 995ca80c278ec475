/*
 * Photos and their comments are kept in two tables joined by the photo id. Save replaces a photo's
 * row and its whole comment list together, and Photo and Comments read them back. MustRead hands
 * the kept row to the rule in RereadRule, whose answer depends on the read_at that Save wrote.
 * ForgetReads zeroes that one column, so the rule then asks for a fresh reading while titles and
 * comments stay readable.
 */
#include "store/PhotoRecords.h"

#include "store/RereadRule.h"
#include "store/SqliteStatement.h"
#include "store/SqliteTransaction.h"

namespace store {

std::optional<StoredPhoto> PhotoRecords::Photo(const std::string& photoId)
{
    Statement select(m_connection, "SELECT title, page_address, picture_address, last_update, read_at "
                                   "FROM photo WHERE id = ?1");
    select.Bind(1, photoId);
    if (!select.Step())
        return std::nullopt;
    return StoredPhoto{photoId, select.Text(0), select.Text(1), select.Text(2), select.Int(3), select.Int(4)};
}

bool PhotoRecords::MustRead(const std::string& photoId, int64_t listedLastUpdate, int64_t now, int rereadDays)
{
    // The qualifier picks the free function; unqualified, the name would find this member instead.
    // A photo not kept arrives as nullopt, which the rule answers with true.
    return store::MustRead(Photo(photoId), listedLastUpdate, now, rereadDays);
}

void PhotoRecords::Save(const StoredPhoto& photo, const std::vector<StoredComment>& comments)
{
    Transaction transaction(m_connection);
    // The photo row comes before its comments, whose photo_id refers to it. A known id is updated
    // in place rather than deleted and inserted anew.
    Statement(m_connection, "INSERT INTO photo (id, title, page_address, picture_address, last_update, read_at) "
                            "VALUES (?1, ?2, ?3, ?4, ?5, ?6) "
                            "ON CONFLICT (id) DO UPDATE SET title = ?2, page_address = ?3, picture_address = ?4, "
                            "last_update = ?5, read_at = ?6")
        .Bind(1, photo.Id)
        .Bind(2, photo.Title)
        .Bind(3, photo.PageAddress)
        .Bind(4, photo.PictureAddress)
        .Bind(5, photo.LastUpdate)
        .Bind(6, photo.ReadAt)
        .Run();
    // Without this, a photo that went from five comments to three would collide on positions 0 to
    // 2 and keep stale rows at 3 and 4.
    Statement(m_connection, "DELETE FROM comment WHERE photo_id = ?1").Bind(1, photo.Id).Run();

    Statement insert(m_connection,
                     "INSERT INTO comment (photo_id, position, id, author_id, author_name, date_created, text, chunk) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    // Bound once for the whole loop: SQLite keeps bound values when a statement is reset, so only
    // parameters 2 to 8 change per comment.
    insert.Bind(1, photo.Id);
    int64_t position = 0;
    for (const StoredComment& comment : comments) {
        insert.Bind(2, position++)
            .Bind(3, comment.Id)
            .Bind(4, comment.AuthorId)
            .Bind(5, comment.AuthorName)
            .Bind(6, comment.DateCreated)
            .Bind(7, comment.Text)
            .Bind(8, comment.Chunk)
            .Run();
    }
    transaction.Commit();
}

std::vector<StoredComment> PhotoRecords::Comments(const std::string& photoId)
{
    Statement select(m_connection, "SELECT id, author_id, author_name, date_created, text, chunk "
                                   "FROM comment WHERE photo_id = ?1 ORDER BY position");
    select.Bind(1, photoId);
    std::vector<StoredComment> comments;
    while (select.Step())
        comments.push_back(
            {select.Text(0), select.Text(1), select.Text(2), select.Int(3), select.Text(4), select.Text(5)});
    return comments;
}

void PhotoRecords::ForgetReads()
{
    Statement(m_connection, "UPDATE photo SET read_at = 0").Run();
}

} // namespace store
