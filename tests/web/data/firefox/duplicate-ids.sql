-- Folders f3 .. f30, each the only child of the one before, but every folder row is there twice:
-- expanding once per row gives 2^28 folders. The address sits in the deepest folder.
INSERT INTO moz_bookmarks
    SELECT k, 2, NULL, k - 1, 0, 'f' || k, 'folder' || k
    FROM (WITH RECURSIVE n(k) AS (SELECT 3 UNION ALL SELECT k + 1 FROM n WHERE k < 30) SELECT k FROM n),
         (SELECT 1 UNION ALL SELECT 2);
INSERT INTO moz_bookmarks VALUES (100, 1, 1, 30, 0, 'Mozilla', 'bookmark0100');
