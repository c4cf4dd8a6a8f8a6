"""Every word the game's pictures show, in the ten languages the options offer, and the font
they are drawn in.

The game picks a picture's language version by a suffix before ".png" (a description with
`ImgText` 1): the languages below are in the order of the options' language list and the
engine's suffixes. Swedish, Norwegian and Danish are "-scn-A", "-scn-B" and "-scn-C".

The font is WenQuanYi Micro Hei (Debian package `fonts-wqy-microhei`, Apache 2.0 licence),
which has every letter the ten languages need: Latin, Cyrillic and Chinese. It has one weight;
bold text is drawn with a thin outline of its own colour. Only the generators need it.
"""

import os

FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
# A marker the drawing helpers read as "the font, emboldened".
FONT_BOLD = FONT + "#bold"

# (suffix, code) in the order of the options' language list.
LANGUAGES = [("", "en"), ("-ch", "zh"), ("-fr", "fr"), ("-gr", "de"), ("-it", "it"), ("-ru", "ru"),
             ("-scn-A", "sv"), ("-scn-B", "no"), ("-scn-C", "da"), ("-sp", "es")]
CODES = [code for _, code in LANGUAGES]

# Each language named in itself, for the language buttons (the same in every version).
LANGUAGE_NAMES = ["English", "\u4e2d\u6587", "Fran\u00e7ais", "Deutsch", "Italiano",
                  "\u0420\u0443\u0441\u0441\u043a\u0438\u0439", "Svenska", "Norsk", "Dansk", "Espa\u00f1ol"]


def _t(en, zh, fr, de, it, ru, sv, no, da, es):
    return {"en": en, "zh": zh, "fr": fr, "de": de, "it": it, "ru": ru, "sv": sv, "no": no, "da": da, "es": es}


TEXTS = {
    # Main menu and in-game menu buttons.
    "continue": _t("Continue", "继续", "Continuer", "Weiter", "Continua", "Продолжить", "Fortsätt", "Fortsett",
                   "Fortsæt", "Continuar"),
    "new_game": _t("New game", "新游戏", "Nouvelle partie", "Neues Spiel", "Nuova partita", "Новая игра",
                   "Nytt spel", "Nytt spill", "Nyt spil", "Nueva partida"),
    "how_to_play": _t("How to play", "玩法说明", "Comment jouer", "Spielanleitung", "Come si gioca", "Как играть",
                      "Så spelar du", "Slik spiller du", "Sådan spiller du", "Cómo jugar"),
    "credits": _t("Credits", "制作人员", "Crédits", "Mitwirkende", "Riconoscimenti", "Авторы", "Medverkande",
                  "Medvirkende", "Medvirkende", "Créditos"),
    "quit": _t("Quit", "退出", "Quitter", "Beenden", "Esci", "Выход", "Avsluta", "Avslutt", "Afslut", "Salir"),
    "options": _t("Options", "选项", "Options", "Optionen", "Opzioni", "Настройки", "Inställningar",
                  "Innstillinger", "Indstillinger", "Opciones"),
    "restart_level": _t("Restart level", "重新开始本关", "Recommencer le niveau", "Level neu starten",
                        "Ricomincia il livello", "Начать уровень заново", "Börja om banan", "Start brettet på nytt",
                        "Start banen forfra", "Reiniciar nivel"),
    "level_map": _t("Level map", "关卡地图", "Carte des niveaux", "Levelkarte", "Mappa dei livelli", "Карта уровней",
                    "Bankarta", "Brettkart", "Bankort", "Mapa de niveles"),
    "main_menu": _t("Main menu", "主菜单", "Menu principal", "Hauptmenü", "Menu principale", "Главное меню",
                    "Huvudmeny", "Hovedmeny", "Hovedmenu", "Menú principal"),
    # The new game's question over saved progress.
    "are_you_sure": _t("Are you sure?", "你确定吗？", "Vous êtes sûr ?", "Bist du sicher?", "Sei sicuro?",
                       "Вы уверены?", "Är du säker?", "Er du sikker?", "Er du sikker?", "¿Estás seguro?"),
    "new_game_clears": _t("A new game clears all your stars.", "新游戏会清除你所有的星星。",
                          "Une nouvelle partie efface toutes vos étoiles.", "Ein neues Spiel löscht alle deine Sterne.",
                          "Una nuova partita cancella tutte le tue stelle.", "Новая игра сотрёт все ваши звёзды.",
                          "Ett nytt spel raderar alla dina stjärnor.", "Et nytt spill sletter alle stjernene dine.",
                          "Et nyt spil sletter alle dine stjerner.", "Una nueva partida borra todas tus estrellas."),
    "yes": _t("YES", "是", "OUI", "JA", "SÌ", "ДА", "JA", "JA", "JA", "SÍ"),
    "no": _t("NO", "否", "NON", "NEIN", "NO", "НЕТ", "NEJ", "NEI", "NEJ", "NO"),
    # The level editor's menu.
    "close": _t("Close", "关闭", "Fermer", "Schließen", "Chiudi", "Закрыть", "Stäng", "Lukk", "Luk", "Cerrar"),
    "new_level": _t("New level", "新关卡", "Nouveau niveau", "Neues Level", "Nuovo livello", "Новый уровень",
                    "Ny bana", "Nytt brett", "Ny bane", "Nuevo nivel"),
    "load_level": _t("Load level", "载入关卡", "Charger un niveau", "Level laden", "Carica livello",
                     "Загрузить уровень", "Öppna bana", "Åpne brett", "Åbn bane", "Cargar nivel"),
    "save_level": _t("Save level", "保存关卡", "Enregistrer le niveau", "Level speichern", "Salva livello",
                     "Сохранить уровень", "Spara bana", "Lagre brett", "Gem bane", "Guardar nivel"),
    "quit_editor": _t("Quit editor", "退出编辑器", "Quitter l'éditeur", "Editor beenden", "Esci dall'editor",
                      "Выйти из редактора", "Avsluta redigeraren", "Avslutt redigeringen", "Afslut editoren",
                      "Salir del editor"),
    # Options.
    "music": _t("Music", "音乐", "Musique", "Musik", "Musica", "Музыка", "Musik", "Musikk", "Musik", "Música"),
    "language": _t("Language", "语言", "Langue", "Sprache", "Lingua", "Язык", "Språk", "Språk", "Sprog", "Idioma"),
    "on": _t("On", "开", "Oui", "An", "Sì", "Вкл.", "På", "På", "Til", "Sí"),
    "off": _t("Off", "关", "Non", "Aus", "No", "Выкл.", "Av", "Av", "Fra", "No"),
    # The logo and the notice line.
    "team": _t("the Skribo Tinker team", "Skribo Tinker 团队", "l'équipe Skribo Tinker", "das Skribo-Tinker-Team",
               "il team di Skribo Tinker", "команда Skribo Tinker", "Skribo Tinker-teamet", "Skribo Tinker-teamet",
               "Skribo Tinker-holdet", "el equipo de Skribo Tinker"),
    "release": _t("release 38", "第 38 版", "version 38", "Version 38", "versione 38", "выпуск 38", "version 38",
                  "versjon 38", "version 38", "versión 38"),
    # Credits.
    "about_1": _t("A physics puzzle about drawing: boxes, lines and ropes",
                  "一款画画的物理谜题：你画的箱子、线条和绳子",
                  "Un puzzle physique où l'on dessine : boîtes, lignes et cordes",
                  "Ein Physik-Rätsel zum Zeichnen: Kisten, Linien und Seile",
                  "Un rompicapo fisico da disegnare: scatole, linee e corde",
                  "Физическая головоломка с рисованием: ящики, линии и верёвки",
                  "Ett fysikpussel där du ritar: lådor, linjer och rep",
                  "Et fysikkpuslespill der du tegner: bokser, streker og tau",
                  "Et fysikpuslespil, hvor du tegner: kasser, streger og reb",
                  "Un rompecabezas de física para dibujar: cajas, líneas y cuerdas"),
    "about_2": _t("fall into the world, and the ball must reach every star.",
                  "会落入世界，小球必须碰到每一颗星星。",
                  "tombent dans le monde, et la balle doit atteindre chaque étoile.",
                  "fallen in die Welt, und der Ball muss jeden Stern erreichen.",
                  "cadono nel mondo, e la palla deve raggiungere ogni stella.",
                  "падают в мир, а мяч должен добраться до каждой звезды.",
                  "faller ner i världen, och bollen måste nå varje stjärna.",
                  "faller ned i verden, og ballen må nå hver stjerne.",
                  "falder ned i verden, og bolden skal nå hver stjerne.",
                  "caen al mundo, y la pelota debe alcanzar cada estrella."),
    "made_by": _t("Made by", "制作", "Réalisé par", "Gemacht von", "Realizzato da", "Создатели", "Gjort av",
                  "Laget av", "Lavet af", "Hecho por"),
    "made_what": _t("design, code, pictures, levels and music", "设计、程序、图画、关卡和音乐",
                    "conception, code, images, niveaux et musique", "Design, Code, Bilder, Level und Musik",
                    "design, codice, immagini, livelli e musica", "дизайн, код, рисунки, уровни и музыка",
                    "design, kod, bilder, banor och musik", "design, kode, bilder, brett og musikk",
                    "design, kode, billeder, baner og musik", "diseño, código, imágenes, niveles y música"),
    "page_2_of_2": _t("Tap for page 2 of 2", "点击查看第 2 页（共 2 页）", "Touchez pour la page 2 sur 2",
                      "Tippen für Seite 2 von 2", "Tocca per la pagina 2 di 2", "Нажмите: страница 2 из 2",
                      "Tryck för sida 2 av 2", "Trykk for side 2 av 2", "Tryk for side 2 af 2",
                      "Toca para ver la página 2 de 2"),
    "free_software": _t("Built on free software", "基于自由软件", "Construit avec des logiciels libres",
                        "Gebaut mit freier Software", "Basato su software libero", "Создано на свободном ПО",
                        "Byggt på fri programvara", "Bygget på fri programvare", "Bygget på fri software",
                        "Hecho con software libre"),
    "thanks": _t("Thank you to the people who made and share it.", "感谢编写并分享它们的人们。",
                 "Merci à celles et ceux qui les créent et les partagent.",
                 "Danke an alle, die sie geschaffen haben und teilen.",
                 "Grazie a chi li ha creati e li condivide.", "Спасибо всем, кто его создал и делится им.",
                 "Tack till alla som har skapat och delar med sig av den.",
                 "Takk til alle som har laget og deler den.", "Tak til alle, der har lavet og deler den.",
                 "Gracias a quienes lo crearon y lo comparten."),
    "lgpl": _t("GNU LGPL 2.1 or later", "GNU LGPL 2.1 或更高版本", "GNU LGPL 2.1 ou ultérieure",
               "GNU LGPL 2.1 oder neuer", "GNU LGPL 2.1 o successiva", "GNU LGPL 2.1 или новее",
               "GNU LGPL 2.1 eller senare", "GNU LGPL 2.1 eller nyere", "GNU LGPL 2.1 eller nyere",
               "GNU LGPL 2.1 o posterior"),
    "licence": _t("{} licence", "{} 许可证", "licence {}", "{}-Lizenz", "licenza {}", "лицензия {}", "{}-licens",
                  "{}-lisens", "{}-licens", "licencia {}"),
    "dejavu": _t("DejaVu fonts", "DejaVu 字体", "Polices DejaVu", "DejaVu-Schriften", "Font DejaVu",
                 "Шрифты DejaVu", "DejaVu-typsnitt", "DejaVu-skrifter", "DejaVu-skrifttyper", "Fuentes DejaVu"),
    "go_back": _t("Tap to go back", "点击返回", "Touchez pour revenir", "Tippen zum Zurückgehen",
                  "Tocca per tornare indietro", "Нажмите, чтобы вернуться", "Tryck för att gå tillbaka",
                  "Trykk for å gå tilbake", "Tryk for at gå tilbage", "Toca para volver"),
    # How to play.
    "page_of_8": _t("{} / 8  ·  tap to go on", "{} / 8  ·  点击继续", "{} / 8  ·  touchez pour continuer",
                    "{} / 8  ·  tippen zum Weiterblättern", "{} / 8  ·  tocca per continuare",
                    "{} / 8  ·  нажмите, чтобы продолжить", "{} / 8  ·  tryck för att fortsätta",
                    "{} / 8  ·  trykk for å fortsette", "{} / 8  ·  tryk for at fortsætte",
                    "{} / 8  ·  toca para seguir"),
    "right_button": _t("right button", "右键", "bouton droit", "rechte Taste", "tasto destro", "правая кнопка",
                       "höger knapp", "høyre knapp", "højre knap", "botón derecho"),
    "left_kicks_right": _t("Left button: to the right", "左键：向右", "Bouton gauche : à droite",
                           "Linke Taste: nach rechts", "Tasto sinistro: a destra", "Левая кнопка: вправо",
                           "Vänster knapp: åt höger", "Venstre knapp: mot høyre", "Venstre knap: til højre",
                           "Botón izquierdo: a la derecha"),
    "right_kicks_left": _t("Right button: to the left", "右键：向左", "Bouton droit : à gauche",
                           "Rechte Taste: nach links", "Tasto destro: a sinistra", "Правая кнопка: влево",
                           "Höger knapp: åt vänster", "Høyre knapp: mot venstre", "Højre knap: til venstre",
                           "Botón derecho: a la izquierda"),
    "draw_a_box": _t("Draw a box", "画一个箱子", "Dessinez une boîte", "Zeichne eine Kiste", "Disegna una scatola",
                     "Нарисуйте ящик", "Rita en låda", "Tegn en boks", "Tegn en kasse", "Dibuja una caja"),
    "draw_a_line": _t("Draw a line", "画一条线", "Dessinez une ligne", "Zeichne eine Linie", "Disegna una linea",
                      "Нарисуйте линию", "Rita en linje", "Tegn en strek", "Tegn en streg", "Dibuja una línea"),
    "click_the_ball": _t("Click the ball to kick it", "点击小球来踢它", "Cliquez sur la balle pour la pousser",
                         "Klicke den Ball an, um ihn anzustoßen", "Clicca la palla per calciarla",
                         "Щёлкните по мячу, чтобы толкнуть его", "Klicka på bollen för att sparka den",
                         "Klikk på ballen for å sparke den", "Klik på bolden for at sparke den",
                         "Haz clic en la pelota para lanzarla"),
    "right_click_erases": _t("Right-click to erase", "点击右键来擦除", "Clic droit pour effacer",
                             "Rechtsklick zum Radieren", "Clic destro per cancellare", "Правый щелчок стирает",
                             "Högerklicka för att sudda ut", "Høyreklikk for å viske ut",
                             "Højreklik for at viske ud", "Clic derecho para borrar"),
    "esc_for_menu": _t("Press Esc for the menu", "按 Esc 打开菜单", "Appuyez sur Esc pour le menu",
                       "Drücke Esc für das Menü", "Premi Esc per il menu", "Нажмите Esc, чтобы открыть меню",
                       "Tryck på Esc för menyn", "Trykk Esc for menyen", "Tryk på Esc for menuen",
                       "Pulsa Esc para ir al menú"),
    "space_to_restart": _t("Press space to start again", "按空格键重新开始", "Appuyez sur Espace pour recommencer",
                           "Drücke die Leertaste für einen Neustart", "Premi Spazio per ricominciare",
                           "Нажмите пробел, чтобы начать заново", "Tryck på mellanslag för att börja om",
                           "Trykk mellomrom for å starte på nytt", "Tryk på mellemrum for at starte forfra",
                           "Pulsa Espacio para empezar de nuevo"),
    # Key caps.
    "key_space": _t("space", "空格", "espace", "Leertaste", "spazio", "пробел", "mellanslag", "mellomrom",
                    "mellemrum", "espacio"),
}

# The hint cards: two lines each, the first in bold.
CARDS = {
    "draw_a_box": (_t("Draw a box:", "画一个箱子：", "Dessinez une boîte :", "Zeichne eine Kiste:",
                      "Disegna una scatola:", "Нарисуйте ящик:", "Rita en låda:", "Tegn en boks:", "Tegn en kasse:",
                      "Dibuja una caja:"),
                   _t("it falls as you let go", "松开后它就会落下", "elle tombe quand vous lâchez",
                      "sie fällt, wenn du loslässt", "cade quando lasci il tasto", "отпустите — и он упадёт",
                      "den faller när du släpper", "den faller når du slipper", "den falder, når du slipper",
                      "cae cuando sueltas")),
    "draw_a_line": (_t("Draw a line:", "画一条线：", "Dessinez une ligne :", "Zeichne eine Linie:",
                       "Disegna una linea:", "Нарисуйте линию:", "Rita en linje:", "Tegn en strek:",
                       "Tegn en streg:", "Dibuja una línea:"),
                    _t("the ball rolls along it", "小球会沿着它滚动", "la balle roule dessus",
                       "der Ball rollt darauf entlang", "la palla ci rotola sopra", "мяч покатится по ней",
                       "bollen rullar längs den", "ballen ruller langs den", "bolden ruller hen ad den",
                       "la pelota rueda por ella")),
    "kick_the_ball": (_t("Click the ball", "点击小球", "Cliquez sur la balle", "Klicke den Ball an,",
                         "Clicca la palla", "Щёлкните по мячу,", "Klicka på bollen", "Klikk på ballen",
                         "Klik på bolden", "Haz clic en la pelota"),
                      _t("to kick it to the right", "把它向右踢", "pour la pousser à droite",
                         "um ihn nach rechts zu stoßen", "per calciarla a destra", "чтобы толкнуть его вправо",
                         "för att sparka den åt höger", "for å sparke den mot høyre", "for at sparke den til højre",
                         "para lanzarla a la derecha")),
    "kick_left": (_t("Right-click the ball", "右键点击小球", "Clic droit sur la balle", "Rechtsklick auf den Ball",
                     "Clic destro sulla palla", "Правый щелчок по мячу", "Högerklicka på bollen",
                     "Høyreklikk på ballen", "Højreklik på bolden", "Clic derecho en la pelota"),
                  _t("to kick it to the left", "把它向左踢", "pour la pousser à gauche", "stößt ihn nach links",
                     "per calciarla a sinistra", "толкает его влево", "för att sparka den åt vänster",
                     "for å sparke den mot venstre", "for at sparke den til venstre", "para lanzarla a la izquierda")),
    "erase": (_t("Right-click to erase", "点击右键来擦除", "Clic droit pour effacer", "Rechtsklick radiert",
                 "Clic destro per cancellare", "Правый щелчок стирает", "Högerklicka för att sudda ut",
                 "Høyreklikk for å viske ut", "Højreklik for at viske ud", "Clic derecho para borrar"),
              _t("wood and your own drawings", "木头和你画的东西", "le bois et vos dessins",
                 "Holz und deine Zeichnungen", "il legno e i tuoi disegni", "дерево и ваши рисунки",
                 "trä och dina teckningar", "tre og tegningene dine", "træ og dine tegninger",
                 "la madera y tus dibujos")),
    "escape": (_t("Press Esc", "按 Esc", "Appuyez sur Esc", "Drücke Esc", "Premi Esc", "Нажмите Esc,",
                  "Tryck på Esc", "Trykk Esc", "Tryk på Esc", "Pulsa Esc"),
               _t("for the menu", "打开菜单", "pour le menu", "für das Menü", "per il menu", "чтобы открыть меню",
                  "för menyn", "for menyen", "for menuen", "para ir al menú")),
    "space": (_t("Press space", "按空格键", "Appuyez sur Espace", "Drücke die Leertaste", "Premi Spazio",
                 "Нажмите пробел,", "Tryck på mellanslag", "Trykk mellomrom", "Tryk på mellemrum", "Pulsa Espacio"),
              _t("to start again", "重新开始", "pour recommencer", "für einen Neustart", "per ricominciare",
                 "чтобы начать заново", "för att börja om", "for å starte på nytt", "for at starte forfra",
                 "para empezar de nuevo")),
    "reach_the_star": (_t("Bring the ball", "把小球带到", "Amenez la balle", "Bring den Ball", "Porta la palla",
                          "Доведите мяч", "Få bollen", "Få ballen", "Få bolden", "Lleva la pelota"),
                       _t("to every star", "每一颗星星那里", "à chaque étoile", "zu jedem Stern", "a ogni stella",
                          "до каждой звезды", "till varje stjärna", "til hver stjerne", "hen til hver stjerne",
                          "a cada estrella")),
    "seesaw": (_t("A plank on a pin tips:", "钉住的板子会翘起：", "Une planche sur un axe bascule :",
                  "Ein Brett am Stift kippt:", "Un'asse sul perno si inclina:", "Доска на оси качается:",
                  "En planka på en sprint gungar:", "En planke på en stift vipper:", "En planke på en stift vipper:",
                  "Una tabla en un eje se inclina:"),
               _t("drop a box on its far end", "在另一端丢下一个箱子", "lâchez une boîte sur l'autre bout",
                  "wirf eine Kiste aufs andere Ende", "lascia cadere una scatola sull'altro capo",
                  "уроните ящик на другой конец", "släpp en låda på andra änden", "slipp en boks på den andre enden",
                  "tab en kasse på den anden ende", "deja caer una caja en el otro extremo")),
    "cut_rope": (_t("Right-click a rope", "右键点击绳子", "Clic droit sur une corde", "Rechtsklick auf ein Seil",
                    "Clic destro su una corda", "Правый щелчок по верёвке", "Högerklicka på ett rep",
                    "Høyreklikk på et tau", "Højreklik på et reb", "Clic derecho en una cuerda"),
                 _t("to cut it", "把它剪断", "pour la couper", "schneidet es durch", "per tagliarla",
                    "перерезает её", "för att kapa det", "for å kutte det", "for at skære det over",
                    "para cortarla")),
    "draw_rope": (_t("Draw from pin to pin:", "从一个钉子画到另一个：", "Tracez d'un clou à l'autre :",
                     "Zeichne von Stift zu Stift:", "Disegna da un perno all'altro:", "Проведите от гвоздя к гвоздю:",
                     "Rita från sprint till sprint:", "Tegn fra stift til stift:", "Tegn fra stift til stift:",
                     "Dibuja de un clavo a otro:"),
                  _t("a rope hangs between", "中间会挂上一根绳子", "une corde s'y accroche", "ein Seil hängt dazwischen",
                     "ci si appende una corda", "между ними повиснет верёвка", "ett rep hänger emellan",
                     "et tau henger mellom dem", "et reb hænger imellem", "una cuerda cuelga entre ellos")),
    "rocket": (_t("Erase the wooden post:", "擦掉木桩：", "Effacez le poteau en bois :", "Radiere den Holzpfosten:",
                  "Cancella il palo di legno:", "Сотрите деревянный столбик:", "Sudda ut trästolpen:",
                  "Visk ut trestolpen:", "Visk træpælen ud:", "Borra el poste de madera:"),
               _t("the rocket cart goes", "火箭车就会出发", "le chariot-fusée démarre", "der Raketenwagen fährt los",
                  "il carrello a razzo parte", "ракетная тележка поедет", "raketvagnen åker iväg",
                  "rakettvogna kjører av gårde", "raketvognen kører af sted", "el carro cohete arranca")),
    "cannon": (_t("The black box is a cannon:", "黑箱子是一门大炮：", "La boîte noire est un canon :",
                  "Die schwarze Kiste ist eine Kanone:", "La scatola nera è un cannone:", "Чёрный ящик — это пушка:",
                  "Den svarta lådan är en kanon:", "Den svarte boksen er en kanon:", "Den sorte kasse er en kanon:",
                  "La caja negra es un cañón:"),
               _t("drop a box on it to fire", "丢个箱子上去就会开炮", "lâchez une boîte dessus pour tirer",
                  "lass eine Kiste darauffallen", "lasciaci cadere una scatola", "уроните на него ящик — выстрел",
                  "släpp en låda på den så skjuter den", "slipp en boks på den, så skyter den",
                  "tab en kasse på den, så skyder den", "deja caer una caja encima y dispara")),
    "button": (_t("Hit the purple button", "用你画的东西", "Frappez le bouton violet", "Triff den lila Knopf",
                  "Colpisci il pulsante viola", "Ударьте по фиолетовой кнопке", "Träffa den lila knappen",
                  "Treff den lilla knappen", "Ram den lilla knap", "Golpea el botón morado"),
               _t("with something you draw", "砸中紫色按钮", "avec un de vos dessins", "mit etwas Gezeichnetem",
                  "con qualcosa che disegni", "чем-нибудь нарисованным", "med något du ritar", "med noe du tegner",
                  "med noget, du tegner", "con algo que dibujes")),
    "switch": (_t("Hit the purple switch:", "砸中紫色开关：", "Frappez l'interrupteur violet :",
                  "Triff den lila Schalter:", "Colpisci l'interruttore viola:", "Ударьте по фиолетовому рычагу:",
                  "Träffa den lila brytaren:", "Treff den lilla bryteren:", "Ram den lilla kontakt:",
                  "Golpea el interruptor morado:"),
               _t("the ball passes the gate", "小球就能穿过大门", "la balle passe la porte", "der Ball kommt durchs Tor",
                  "la palla passa il cancello", "мяч пройдёт сквозь ворота", "bollen kommer genom grinden",
                  "ballen kommer gjennom porten", "bolden kommer gennem porten", "la pelota cruza la puerta")),
    "fuse": (_t("Your first drawing", "你画的第一笔", "Votre premier dessin", "Deine erste Zeichnung",
                "Il tuo primo disegno", "Ваш первый рисунок", "Din första teckning", "Den første tegningen din",
                "Din første tegning", "Tu primer dibujo"),
             _t("lights the fuse by the ball", "会点燃小球旁的引线", "allume la mèche près de la balle",
                "zündet die Lunte beim Ball", "accende la miccia vicino alla palla", "поджигает фитиль у мяча",
                "tänder stubinen vid bollen", "tenner lunta ved ballen", "tænder lunten ved bolden",
                "enciende la mecha junto a la pelota")),
}


def text(key, code):
    """The text of a key in a language."""
    return TEXTS[key][code]


def card_lines(name, code):
    first, second = CARDS[name]
    return [first[code], second[code]]


def localised_name(path, suffix):
    """The file of a language version: "data/x.png" becomes "data/x-ru.png"."""
    stem, ext = os.path.splitext(path)
    return stem + suffix + ext


def check():
    for table in (TEXTS, {k + str(i): v for k, pair in CARDS.items() for i, v in enumerate(pair)}):
        for key, versions in table.items():
            if sorted(versions) != sorted(CODES) or not all(versions.values()):
                raise SystemExit("self-check failed: %s lacks a language" % key)


check()
