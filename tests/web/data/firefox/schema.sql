-- The tables of places.sqlite that the favourites reader looks at. No primary key on moz_bookmarks,
-- so a damaged file can repeat an id.
CREATE TABLE moz_places (id INTEGER, url TEXT);
CREATE TABLE moz_bookmarks (id INTEGER, type INTEGER, fk INTEGER, parent INTEGER, position INTEGER,
                            title TEXT, guid TEXT);
INSERT INTO moz_places VALUES (1, 'https://www.mozilla.org/');
INSERT INTO moz_bookmarks VALUES (1, 2, NULL, 0, 0, '', 'root________');
INSERT INTO moz_bookmarks VALUES (2, 2, NULL, 1, 0, 'menu', 'menu________');
