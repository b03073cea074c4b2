-- f3 holds f4, and f4 holds f3 again and the menu itself; f5 is its own parent. The address is in f4.
INSERT INTO moz_bookmarks VALUES (3, 2, NULL, 2, 0, 'f3', 'folder3');
INSERT INTO moz_bookmarks VALUES (4, 2, NULL, 3, 0, 'f4', 'folder4');
INSERT INTO moz_bookmarks VALUES (3, 2, NULL, 4, 1, 'f3 again', 'folder3');
INSERT INTO moz_bookmarks VALUES (2, 2, NULL, 4, 2, 'menu again', 'menu________');
INSERT INTO moz_bookmarks VALUES (5, 2, NULL, 5, 0, 'f5', 'folder5');
INSERT INTO moz_bookmarks VALUES (6, 1, 1, 4, 3, 'Mozilla', 'bookmark0006');
