<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>Caption</name>
    <message>
        <source>Близость</source>
        <translation>Proximity</translation>
    </message>
    <message>
        <source>Ускорение</source>
        <translation>Acceleration</translation>
    </message>
    <message>
        <source>Движение</source>
        <translation>Movement</translation>
    </message>
    <message>
        <source>Х=%1 Y=%2</source>
        <translation>X=%1 Y=%2</translation>
    </message>
    <message>
        <source>Скорость: %1 байт/сек.</source>
        <translation>Rate: %1 bytes/s</translation>
    </message>
    <message>
        <source>Скорость: %1 пакетов/сек.</source>
        <translation>Rate: %1 packets/s</translation>
    </message>
    <message>
        <source>Средняя: %1 пак/сек %2</source>
        <translation>Average: %1 packets/s %2</translation>
    </message>
    <message>
        <source>TIMER Tune</source>
        <translation>TIMER Tune</translation>
    </message>
    <message>
        <source>Вспышка0</source>
        <translation>Flash0</translation>
    </message>
    <message>
        <source>Вспышка1</source>
        <translation>Flash1</translation>
    </message>
    <message>
        <source>Вспышка3</source>
        <translation>Flash3</translation>
    </message>
    <message>
        <source>ZoomX</source>
        <translation>ZoomX</translation>
    </message>
    <message>
        <source>ZoomXY</source>
        <translation>ZoomXY</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Установить максимум оси Y</source>
        <translation>Set Y axis maximum</translation>
    </message>
    <message>
        <source>Установить минимум оси Y</source>
        <translation>Set Y axis minimum</translation>
    </message>
    <message>
        <source>Сброс оси Y</source>
        <translation>Reset Y axis</translation>
    </message>
    <message>
        <source>Сброс максимума оси Y</source>
        <translation>Reset Y axis maximum</translation>
    </message>
    <message>
        <source>Сброс минимума оси Y</source>
        <translation>Reset Y axis minimum</translation>
    </message>
    <message>
        <source>15c.</source>
        <translation>15 s</translation>
    </message>
    <message>
        <source>30c.</source>
        <translation>30 s</translation>
    </message>
    <message>
        <source>1м.</source>
        <translation>1 min</translation>
    </message>
    <message>
        <source>2м.</source>
        <translation>2 min</translation>
    </message>
    <message>
        <source>3м.</source>
        <translation>3 min</translation>
    </message>
    <message>
        <source>5м.</source>
        <translation>5 min</translation>
    </message>
    <message>
        <source>10м.</source>
        <translation>10 min</translation>
    </message>
    <message>
        <source>20м.</source>
        <translation>20 min</translation>
    </message>
    <message>
        <source>30м.</source>
        <translation>30 min</translation>
    </message>
    <message>
        <source>60м.</source>
        <translation>60 min</translation>
    </message>
    <message>
        <source>2ч.</source>
        <translation>2 h</translation>
    </message>
    <message>
        <source>4ч.</source>
        <translation>4 h</translation>
    </message>
    <message>
        <source>8ч.</source>
        <translation>8 h</translation>
    </message>
    <message>
        <source>12ч.</source>
        <translation>12 h</translation>
    </message>
    <message>
        <source>Мах.</source>
        <translation>Max.</translation>
    </message>
    <message>
        <source>Средняя: %1 пак/сек</source>
        <translation>Average: %1 packets/s</translation>
    </message>
    <message>
        <source>отсчёт %1</source>
        <translation>sample %1</translation>
    </message>
    <message>
        <source>дата неизвестна</source>
        <translation>date unknown</translation>
    </message>
    <message>
        <source>Итоги</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>Начало</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Конец</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Длительность</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Записано</source>
        <translation>Recorded</translation>
    </message>
    <message>
        <source>Покрытие</source>
        <translation>Coverage</translation>
    </message>
    <message>
        <source>Пропуски</source>
        <translation>Gaps</translation>
    </message>
    <message>
        <source>Потеряно в пропусках</source>
        <translation>Lost in gaps</translation>
    </message>
    <message>
        <source>Самый долгий пропуск</source>
        <translation>Longest gap</translation>
    </message>
    <message>
        <source>Время в движении</source>
        <translation>Time moving</translation>
    </message>
    <message>
        <source>Эпизоды движения</source>
        <translation>Movement bouts</translation>
    </message>
    <message>
        <source>Устойчивая неподвижность</source>
        <translation>Sustained inactivity</translation>
    </message>
    <message>
        <source>Эпизоды неподвижности</source>
        <translation>Inactivity bouts</translation>
    </message>
    <message>
        <source>Самый долгий эпизод неподвижности</source>
        <translation>Longest inactivity bout</translation>
    </message>
    <message>
        <source>Его начало</source>
        <translation>Its start</translation>
    </message>
    <message>
        <source>Порог неподвижности</source>
        <translation>Inactivity threshold</translation>
    </message>
    <message>
        <source>угол меняется меньше чем на %1° за %2 с</source>
        <translation>angle changes by less than %1° for %2 s</translation>
    </message>
    <message>
        <source>Порог REM-индикатора</source>
        <translation>REM indicator threshold</translation>
    </message>
    <message>
        <source>не задан</source>
        <translation>not set</translation>
    </message>
    <message>
        <source>Положение тела</source>
        <translation>Body position</translation>
    </message>
    <message>
        <source>Положение</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Доля записанного</source>
        <translation>Share of recorded</translation>
    </message>
    <message>
        <source>не определено</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>REM-индикатор по часам</source>
        <translation>REM indicator per hour</translation>
    </message>
    <message>
        <source>Час</source>
        <translation>Hour</translation>
    </message>
    <message>
        <source>Эпох</source>
        <translation>Epochs</translation>
    </message>
    <message>
        <source>Среднее</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>Эпох выше порога</source>
        <translation>Epochs above threshold</translation>
    </message>
    <message>
        <source>P50 эпох</source>
        <translation>Epoch P50</translation>
    </message>
    <message>
        <source>P90 эпох</source>
        <translation>Epoch P90</translation>
    </message>
    <message>
        <source>Отметки</source>
        <translation>Marks</translation>
    </message>
    <message>
        <source>Текст</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>это папка, а не </source>
        <translation>is a directory, not a </translation>
    </message>
    <message>
        <source>не открывается: %1</source>
        <translation>cannot open: %1</translation>
    </message>
    <message>
        <source>%1: нечего экспортировать, график пуст</source>
        <translation>%1: nothing to export, the chart is empty</translation>
    </message>
    <message>
        <source>%1: в %2 в точке %3 значение — не конечное число; BDF+ не может его хранить, ничего не записано</source>
        <translation>%1: %2 holds a value that is not a finite number at point %3; BDF+ cannot hold it, nothing was written</translation>
    </message>
    <message>
        <source>; значения за пределами ±9999999 обрезаны</source>
        <translation>; values beyond ±9999999 were clipped</translation>
    </message>
    <message>
        <source>файл CSV</source>
        <translation>CSV file</translation>
    </message>
    <message>
        <source>файл пуст</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>не CSV графика: первые столбцы не &quot;sample&quot; и &quot;time&quot;</source>
        <translation>not a chart CSV: the first columns are not &quot;sample&quot; and &quot;time&quot;</translation>
    </message>
    <message>
        <source>у серии &quot;%1&quot; два столбца</source>
        <translation>the series &quot;%1&quot; has two columns</translation>
    </message>
    <message>
        <source>ни один столбец не называет серию графика</source>
        <translation>no column names a series of the chart</translation>
    </message>
    <message>
        <source>строка %1: </source>
        <translation>row %1: </translation>
    </message>
    <message>
        <source>кавычки ячейки не закрыты до конца файла</source>
        <translation>a quoted cell is not closed before the end of the file</translation>
    </message>
    <message>
        <source>ячеек %1 вместо %2</source>
        <translation>%1 cells instead of %2</translation>
    </message>
    <message>
        <source>номер отсчёта не %1</source>
        <translation>the sample index is not %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; — не метка</source>
        <translation>&quot;%1&quot; is not a label</translation>
    </message>
    <message>
        <source>&quot;%1&quot; — не дата и время</source>
        <translation>&quot;%1&quot; is not a date and time</translation>
    </message>
    <message>
        <source>значение после конца %1</source>
        <translation>a value after the end of %1</translation>
    </message>
    <message>
        <source>не число в %1</source>
        <translation>not a number in %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; в %2 — не конечное число</source>
        <translation>&quot;%1&quot; in %2 is not a finite number</translation>
    </message>
    <message>
        <source>чтение не удалось: %1</source>
        <translation>reading failed: %1</translation>
    </message>
    <message>
        <source>Запись %1 не удалась: %2</source>
        <translation>writing %1 failed: %2</translation>
    </message>
    <message>
        <source>Сохранён %1: строк %2</source>
        <translation>Saved %1: %2 rows</translation>
    </message>
    <message>
        <source>Загружен %1: серий %2, строк %3</source>
        <translation>Loaded %1: %2 series, %3 rows</translation>
    </message>
    <message>
        <source>; пропущены столбцы, не называющие серий:%1</source>
        <translation>; columns naming no series were ignored:%1</translation>
    </message>
    <message>
        <source>файл повреждён: </source>
        <translation>the file is damaged: </translation>
    </message>
    <message>
        <source>файл обрезан: нет блока %1</source>
        <translation>the file is truncated: %1 is missing</translation>
    </message>
    <message>
        <source>файл обрезан внутри заголовка блока %1</source>
        <translation>the file is truncated inside the header of %1</translation>
    </message>
    <message>
        <source>файл повреждён: контрольная сумма заголовка блока %1 не совпадает</source>
        <translation>the file is damaged: the checksum of the header of %1 does not match</translation>
    </message>
    <message>
        <source>файл повреждён: блок %1 не на своём месте</source>
        <translation>the file is damaged: %1 is not where it belongs</translation>
    </message>
    <message>
        <source>файл повреждён: контрольная сумма блока %1 не совпадает</source>
        <translation>the file is damaged: the checksum of %1 does not match</translation>
    </message>
    <message>
        <source>файл графика</source>
        <translation>chart file</translation>
    </message>
    <message>
        <source>не файл графика KALVEN6</source>
        <translation>not a KALVEN6 chart file</translation>
    </message>
    <message>
        <source>файл обрезан внутри своего заголовка</source>
        <translation>the file is truncated inside its header</translation>
    </message>
    <message>
        <source>файл повреждён: контрольная сумма его заголовка не совпадает</source>
        <translation>the file is damaged: the checksum of its header does not match</translation>
    </message>
    <message>
        <source>записан более новой станцией (формат файла графика %1; эта станция читает формат %2)</source>
        <translation>written by a newer station (chart file format %1; this station reads format %2)</translation>
    </message>
    <message>
        <source>файл повреждён: версии формата 0 не бывает</source>
        <translation>the file is damaged: format version 0 does not exist</translation>
    </message>
    <message>
        <source>файл повреждён: его метаданные объявляют точек %1, больше, чем вмещает файл в %2 байт</source>
        <translation>the file is damaged: its metadata declares %1 points, more than a file of %2 bytes can hold</translation>
    </message>
    <message>
        <source>файл повреждён: за последним блоком лишние байты (%1)</source>
        <translation>the file is damaged: %1 unexpected bytes follow the last block</translation>
    </message>
    <message>
        <source>не хватает памяти, чтобы загрузить его</source>
        <translation>not enough memory to load it</translation>
    </message>
    <message>
        <source>Загружен %1: серий %2, точек %3</source>
        <translation>Loaded %1: %2 series, %3 points</translation>
    </message>
    <message>
        <source>%1: в %2 больше %3 точек, слишком много для файла графика</source>
        <translation>%1: %2 holds more than %3 points, too many for a chart file</translation>
    </message>
    <message>
        <source>Сохранён %1: серий %2, точек %3</source>
        <translation>Saved %1: %2 series, %3 points</translation>
    </message>
    <message>
        <source>Сохранён %1: эпох по 30 с: %2</source>
        <translation>Saved %1: %2 epochs of 30 s</translation>
    </message>
    <message>
        <source>Запись %1 не удалась: PDF не удалось начать</source>
        <translation>writing %1 failed: the PDF could not be begun</translation>
    </message>
    <message>
        <source>Сохранён %1: отчёт за ночь, страниц: %2</source>
        <translation>Saved %1: night report, %2 pages</translation>
    </message>
    <message>
        <source>Ток светодиода, мА</source>
        <translation>LED current, mA</translation>
    </message>
    <message>
        <source>Код частоты измерения близости (me/s)</source>
        <translation>Proximity rate code (me/s)</translation>
    </message>
    <message>
        <source>Код частоты (Frq)</source>
        <translation>Frequency code (Frq)</translation>
    </message>
    <message>
        <source>Подстройка таймера</source>
        <translation>Timer tune</translation>
    </message>
    <message>
        <source>Байт для устройства</source>
        <translation>Raw byte to the device</translation>
    </message>
    <message>
        <source>%1 — папка, а не запись модуля</source>
        <translation>%1 is a directory, not a capture</translation>
    </message>
    <message>
        <source>%1: не открывается</source>
        <translation>%1: cannot be opened</translation>
    </message>
    <message>
        <source>заголовок записи модуля </source>
        <translation>the capture&apos;s header is </translation>
    </message>
    <message>
        <source>обрезан (файл кончается в нём)</source>
        <translation>cut short (the file ends in it)</translation>
    </message>
    <message>
        <source>повреждён: его подпись неверна</source>
        <translation>damaged: its signature is wrong</translation>
    </message>
    <message>
        <source>версии %1, новее, чем читает эта станция (%2)</source>
        <translation>of version %1, newer than this station reads (%2)</translation>
    </message>
    <message>
        <source>повреждён: версии 0 не бывает</source>
        <translation>damaged: version 0 does not exist</translation>
    </message>
    <message>
        <source>обрезан (%1 из его %2 байт)</source>
        <translation>cut short (%1 of its %2 bytes)</translation>
    </message>
    <message>
        <source>повреждён: его тексты не умещаются в его длину</source>
        <translation>damaged: its texts do not fit its length</translation>
    </message>
    <message>
        <source>повреждён: его тексты не заполняют его длину</source>
        <translation>damaged: its texts do not fill its length</translation>
    </message>
    <message>
        <source>запись модуля не читается</source>
        <translation>the capture could not be read</translation>
    </message>
    <message>
        <source>исходная</source>
        <translation>original</translation>
    </message>
    <message>
        <source>различимая</source>
        <translation>distinct</translation>
    </message>
    <message>
        <source>Запись %1: %2, %3</source>
        <translation>Recording %1: %2, %3</translation>
    </message>
    <message>
        <source>Запись не ведётся</source>
        <translation>Not recording</translation>
    </message>
    <message>
        <source>Запись в %1, когда порт откроется</source>
        <translation>Recording into %1 when the port opens</translation>
    </message>
    <message>
        <source>его начало — не дата между 1970 и 9999 годами</source>
        <translation>its start is not a date between 1970 and 9999</translation>
    </message>
    <message>
        <source>его смещение от UTC больше 18 часов</source>
        <translation>its UTC offset is beyond 18 hours</translation>
    </message>
    <message>
        <source>его смещение от UTC — не целое число минут</source>
        <translation>its UTC offset is not a whole number of minutes</translation>
    </message>
    <message>
        <source>его начало — не дата между 1970 и 9999 годами по его местному времени</source>
        <translation>its start is not a date between 1970 and 9999 in its local time</translation>
    </message>
    <message>
        <source>пропуск %1: </source>
        <translation>gap %1: </translation>
    </message>
    <message>
        <source>не по порядку отсчётов</source>
        <translation>out of sample order</translation>
    </message>
    <message>
        <source>его потерянное время отрицательно</source>
        <translation>its lost time is negative</translation>
    </message>
    <message>
        <source>пропуски: их потерянное время в сумме больше %1 дн.</source>
        <translation>gaps: their lost time adds up to more than %1 days</translation>
    </message>
    <message>
        <source>сегмент %1: </source>
        <translation>segment %1: </translation>
    </message>
    <message>
        <source>он начинается раньше сегмента перед ним</source>
        <translation>it starts before the segment before it</translation>
    </message>
    <message>
        <source>сегменты: запись длилась бы больше %1 дн. от её первого отсчёта до последнего</source>
        <translation>segments: the recording would last more than %1 days from its first sample to its last</translation>
    </message>
    <message>
        <source>сегменты: последний отсчёт записи пришёлся бы на время после 9999 года</source>
        <translation>segments: the recording&apos;s last sample would fall after the year 9999</translation>
    </message>
    <message>
        <source>%1: запись начинается %2, а BDF+ хранит даты только с %3 по %4 год; ничего не записано (дайте экспорту день в этих пределах)</source>
        <translation>%1: the recording starts on %2, and BDF+ holds dates from %3 to %4 only; nothing was written (give the export a day within them)</translation>
    </message>
    <message>
        <source>Сохранён %1: сигналов %2, записей %3 по %4 с</source>
        <translation>Saved %1: %2 signals, %3 records of %4 s</translation>
    </message>
    <message>
        <source> в их времена</source>
        <translation> at their times</translation>
    </message>
    <message>
        <source>, аннотаций %1</source>
        <translation>, %1 annotations</translation>
    </message>
    <message>
        <source>дата и время &quot;%1&quot;: </source>
        <translation>datetime &quot;%1&quot;: </translation>
    </message>
    <message>
        <source>%1: не сохранён, файл графика не может хранить время этой записи: </source>
        <translation>%1: not saved, a chart file cannot hold this recording&apos;s time: </translation>
    </message>
    <message>
        <source>фильтры устанавливаются</source>
        <translation>filters settling</translation>
    </message>
    <message>
        <source>повреждён: </source>
        <translation>damaged: </translation>
    </message>
    <message>
        <source>заголовок записи модуля: </source>
        <translation>the capture&apos;s header: </translation>
    </message>
    <message>
        <source>Запись модуля уже воспроизводится</source>
        <translation>A capture is already being replayed</translation>
    </message>
    <message>
        <source>Нет записи модуля для воспроизведения</source>
        <translation>No capture to replay</translation>
    </message>
    <message>
        <source>нет записи модуля для воспроизведения</source>
        <translation>no capture to replay</translation>
    </message>
    <message>
        <source>начало, заданное вручную, относится к одной записи модуля; каждая запись ночи из нескольких сообщает своё</source>
        <translation>a start given by hand belongs to a single capture; each capture of a night of several tells its own</translation>
    </message>
    <message>
        <source>%1 не сообщает, когда записана (у неё нет заголовка), и ей нет места в ночи из нескольких записей модуля; воспроизведите её отдельно</source>
        <translation>%1 does not say when it was recorded (it has no header), so it has no place in a night of several captures; replay it alone</translation>
    </message>
    <message>
        <source>его нельзя прочесть: %1</source>
        <translation>it cannot be read: %1</translation>
    </message>
    <message>
        <source>Близость ВЧ</source>
        <translation>Proximity high-pass</translation>
    </message>
    <message>
        <source>REM</source>
        <translation>REM</translation>
    </message>
    <message>
        <source>Закройте порт модуля перед воспроизведением записи</source>
        <translation>Close the module port before replaying a capture</translation>
    </message>
    <message>
        <source>запись модуля не читается до конца</source>
        <translation>the capture could not be read to its end</translation>
    </message>
    <message>
        <source>запись модуля повреждена: в её теле нет читаемой записи в байте %1</source>
        <translation>the capture is damaged: its body holds no record it can read at byte %1</translation>
    </message>
    <message>
        <source>%1 — не запись модуля этой станции</source>
        <translation>%1 is no capture of this station</translation>
    </message>
    <message>
        <source>Сон</source>
        <translation>Sleep</translation>
    </message>
    <message>
        <source>Засыпание</source>
        <translation>Sleep onset</translation>
    </message>
    <message>
        <source>Окончательное пробуждение</source>
        <translation>Final wake</translation>
    </message>
    <message>
        <source>Период сна</source>
        <translation>Sleep period</translation>
    </message>
    <message>
        <source>период сна не найден</source>
        <translation>no sleep period found</translation>
    </message>
    <message>
        <source>Общее время сна</source>
        <translation>Total sleep</translation>
    </message>
    <message>
        <source>Эффективность сна</source>
        <translation>Sleep efficiency</translation>
    </message>
    <message>
        <source>Бодрствование после засыпания (WASO)</source>
        <translation>Wake after sleep onset (WASO)</translation>
    </message>
    <message>
        <source>Пробуждения</source>
        <translation>Awakenings</translation>
    </message>
    <message>
        <source>Латентность сна</source>
        <translation>Sleep latency</translation>
    </message>
    <message>
        <source>Латентность REM</source>
        <translation>REM latency</translation>
    </message>
    <message>
        <source>Время REM</source>
        <translation>REM time</translation>
    </message>
    <message>
        <source>Доля REM в общем времени сна</source>
        <translation>REM share of total sleep</translation>
    </message>
    <message>
        <source>Эпизоды REM</source>
        <translation>REM episodes</translation>
    </message>
    <message>
        <source>Сон на спине</source>
        <translation>Sleep supine</translation>
    </message>
    <message>
        <source>Сон на спине (%1)</source>
        <translation>Sleep supine (%1)</translation>
    </message>
    <message>
        <source>Сон на спине (%1: дольше всего во сне)</source>
        <translation>Sleep supine (%1: held longest in sleep)</translation>
    </message>
    <message>
        <source>Порог REM при оценке</source>
        <translation>REM threshold scored with</translation>
    </message>
    <message>
        <source>%1, задан</source>
        <translation>%1, given</translation>
    </message>
    <message>
        <source>%1, автоматический</source>
        <translation>%1, automatic</translation>
    </message>
    <message>
        <source>автоматический: не определён</source>
        <translation>automatic: none found</translation>
    </message>
    <message>
        <source>Метод</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>Сохранён %1: ночей: %2</source>
        <translation>Saved %1: %2 nights</translation>
    </message>
    <message>
        <source>Сохранён %1: ночи исследования, страниц: %2</source>
        <translation>Saved %1: the study&apos;s nights, pages: %2</translation>
    </message>
    <message>
        <source>%1 не изменился: ночей: %2</source>
        <translation>%1 unchanged: nights: %2</translation>
    </message>
    <message>
        <source>Не удаётся записать %1: %2</source>
        <translation>cannot write %1: %2</translation>
    </message>
    <message>
        <source>Не удаётся подготовить вывод для %1: %2</source>
        <translation>cannot stage the output for %1: %2</translation>
    </message>
    <message>
        <source>Не удаётся заменить %1: %2</source>
        <translation>cannot replace %1: %2</translation>
    </message>
    <message>
        <source>текст отметки: </source>
        <translation>a mark&apos;s text </translation>
    </message>
    <message>
        <source>его сжатые данные повреждены</source>
        <translation>its compressed data is damaged</translation>
    </message>
    <message>
        <source>его метки искажены</source>
        <translation>its labels are malformed</translation>
    </message>
    <message>
        <source>его сжатые данные не сходятся с числом его точек</source>
        <translation>its compressed data does not match its point count</translation>
    </message>
    <message>
        <source>в нём значений %1 вместо %2</source>
        <translation>it holds %1 values instead of %2</translation>
    </message>
    <message>
        <source>в нём меток %1 вместо %2</source>
        <translation>it holds %1 labels instead of %2</translation>
    </message>
    <message>
        <source>не список</source>
        <translation>is not a list</translation>
    </message>
    <message>
        <source>метаданные: </source>
        <translation>metadata: </translation>
    </message>
    <message>
        <source>отсутствует</source>
        <translation>is missing</translation>
    </message>
    <message>
        <source>не число</source>
        <translation>is not a number</translation>
    </message>
    <message>
        <source>вне допустимых пределов</source>
        <translation>is out of range</translation>
    </message>
    <message>
        <source>не текст</source>
        <translation>is not a text</translation>
    </message>
    <message>
        <source>не true и не false</source>
        <translation>is not true or false</translation>
    </message>
    <message>
        <source>минимум больше максимума</source>
        <translation>minimum above maximum</translation>
    </message>
    <message>
        <source>неизвестная версия %1</source>
        <translation>unknown version %1</translation>
    </message>
    <message>
        <source>неизвестное значение %1 &quot;%2&quot;</source>
        <translation>unknown %1 &quot;%2&quot;</translation>
    </message>
    <message>
        <source>текст не в кодировке UTF-8</source>
        <translation>a text is not valid UTF-8</translation>
    </message>
    <message>
        <source>текст после &quot;%1&quot; не в кодировке UTF-8</source>
        <translation>a text after &quot;%1&quot; is not valid UTF-8</translation>
    </message>
    <message>
        <source>%1 — за пределами диапазона числа</source>
        <translation>%1 is beyond the range of a number</translation>
    </message>
    <message>
        <source>метаданные — не JSON: %1</source>
        <translation>metadata is no JSON: %1</translation>
    </message>
    <message>
        <source>документ: </source>
        <translation>the document: </translation>
    </message>
    <message>
        <source>не объект</source>
        <translation>not an object</translation>
    </message>
    <message>
        <source>набор серий — не шестнадцать серий графика</source>
        <translation>the series set is not the sixteen series of the chart</translation>
    </message>
    <message>
        <source>серия %1: </source>
        <translation>series %1: </translation>
    </message>
    <message>
        <source>неизвестная серия &quot;%1&quot;</source>
        <translation>unknown series &quot;%1&quot;</translation>
    </message>
    <message>
        <source>серия &quot;%1&quot; указана дважды</source>
        <translation>series &quot;%1&quot; is listed twice</translation>
    </message>
    <message>
        <source>цвет &quot;%1&quot; не в виде #RRGGBB</source>
        <translation>colour &quot;%1&quot; is not #RRGGBB</translation>
    </message>
    <message>
        <source>за пределами отсчётов, которые вмещает график</source>
        <translation>beyond the samples a chart can hold</translation>
    </message>
    <message>
        <source>выходит за пределы отсчётов, которые вмещает график</source>
        <translation>is beyond the samples a chart can hold</translation>
    </message>
    <message>
        <source>пропуск: </source>
        <translation>gap: </translation>
    </message>
    <message>
        <source>сегмент: </source>
        <translation>segment: </translation>
    </message>
    <message>
        <source>сегменты не по порядку</source>
        <translation>segments out of order</translation>
    </message>
    <message>
        <source>начало вне допустимых пределов</source>
        <translation>start out of range</translation>
    </message>
    <message>
        <source>отметка %1: </source>
        <translation>mark %1: </translation>
    </message>
    <message>
        <source>&quot;sample&quot; %1 — за концом записи из %2 отсчётов</source>
        <translation>&quot;sample&quot; %1 is past the recording&apos;s %2 samples</translation>
    </message>
    <message>
        <source>метаданных</source>
        <translation>the metadata</translation>
    </message>
    <message>
        <source>значений %1</source>
        <translation>the values of %1</translation>
    </message>
    <message>
        <source>меток %1</source>
        <translation>the labels of %1</translation>
    </message>
    <message>
        <source>блок %1: </source>
        <translation>%1: </translation>
    </message>
    <message>
        <source>файл обрезан в блоке %3 (%1 байт, осталось только %2)</source>
        <translation>the file is truncated in %3 (%1 bytes, only %2 left)</translation>
    </message>
    <message>
        <source>время точки %1 (%2 мс) не в пределах суток</source>
        <translation>the time of point %1 (%2 ms) is not within a day</translation>
    </message>
    <message>
        <source>содержит перевод строки или другой управляющий символ</source>
        <translation>holds a line break or another control character</translation>
    </message>
    <message>
        <source>%1: в него уже пишет другой процесс</source>
        <translation>%1: another process is writing it</translation>
    </message>
    <message>
        <source>Удалена старая запись %1 (записи больше %2)</source>
        <translation>Removed old capture %1 (captures over %2)</translation>
    </message>
    <message>
        <source>Старую запись %1 не удалось удалить: %2</source>
        <translation>Old capture %1 could not be removed: %2</translation>
    </message>
    <message>
        <source>Запуск нельзя отметить для восстановления после сбоя: %1</source>
        <translation>The run cannot be marked for a restore after a crash: %1</translation>
    </message>
    <message>
        <source>%1: все имена с датой заняты</source>
        <translation>%1: every dated name is taken</translation>
    </message>
    <message>
        <source>Запись не начата: </source>
        <translation>Recording not started: </translation>
    </message>
    <message>
        <source>%1 — воспроизводимая запись; запишите в другой файл</source>
        <translation>%1 is the capture being replayed; record into another file</translation>
    </message>
    <message>
        <source>Запись остановлена: </source>
        <translation>Recording stopped: </translation>
    </message>
    <message>
        <source>содержит символ NUL</source>
        <translation>holds a NUL character</translation>
    </message>
    <message>
        <source>не в кодировке UTF-8</source>
        <translation>is not valid UTF-8</translation>
    </message>
    <message>
        <source>длиннее %1 символов</source>
        <translation>is longer than %1 characters</translation>
    </message>
</context>
<context>
    <name>ChartPrint</name>
    <message>
        <source>%1 — отсчёты %2 .. %3</source>
        <translation>%1 — samples %2 .. %3</translation>
    </message>
</context>
<context>
    <name>ComLed</name>
    <message>
        <source>порт открыт</source>
        <translation>open</translation>
    </message>
    <message>
        <source>порт закрыт</source>
        <translation>closed</translation>
    </message>
</context>
<context>
    <name>HypnogramPainter</name>
    <message>
        <source>Сон</source>
        <translation>Sleep</translation>
    </message>
</context>
<context>
    <name>LegendIcon</name>
    <message>
        <source>линия, %1, %2 пикс.</source>
        <translation>line, %1, %2 px</translation>
    </message>
    <message>
        <source>область, %1</source>
        <translation>area, %1</translation>
    </message>
    <message>
        <source>ступенчатая область, %1</source>
        <translation>stairs area, %1</translation>
    </message>
</context>
<context>
    <name>NightReportPdf</name>
    <message>
        <source>Отчёт за ночь</source>
        <translation>Night report</translation>
    </message>
    <message>
        <source>Запись: %1</source>
        <translation>Recording: %1</translation>
    </message>
    <message>
        <source>Ночь целиком</source>
        <translation>The whole night</translation>
    </message>
    <message>
        <source>Частями по %1 ч</source>
        <translation>In parts of %1 h</translation>
    </message>
    <message>
        <source>бодрствование</source>
        <translation>wake</translation>
    </message>
    <message>
        <source>сон</source>
        <translation>sleep</translation>
    </message>
    <message>
        <source>REM</source>
        <translation>REM</translation>
    </message>
    <message>
        <source>Гипнограмма</source>
        <translation>Hypnogram</translation>
    </message>
</context>
<context>
    <name>OverviewPainter</name>
    <message>
        <source>Движение</source>
        <translation>Movement</translation>
    </message>
    <message>
        <source>REM</source>
        <translation>REM</translation>
    </message>
    <message>
        <source>Положение</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Пропуски</source>
        <translation>Gaps</translation>
    </message>
    <message>
        <source>Покой</source>
        <translation>Rest</translation>
    </message>
</context>
<context>
    <name>StudyPdf</name>
    <message>
        <source>дата неизвестна</source>
        <translation>date unknown</translation>
    </message>
    <message>
        <source>Общее время сна, мин</source>
        <translation>Total sleep, min</translation>
    </message>
    <message>
        <source>Эффективность сна, %</source>
        <translation>Sleep efficiency, %</translation>
    </message>
    <message>
        <source>Доля REM, %</source>
        <translation>REM share, %</translation>
    </message>
    <message>
        <source>Ночи исследования (ночей: %1)</source>
        <translation>The study&apos;s nights (nights: %1)</translation>
    </message>
    <message>
        <source>Носитель: %1</source>
        <translation>Wearer: %1</translation>
    </message>
    <message>
        <source>Показатели по ночам</source>
        <translation>Figures by night</translation>
    </message>
    <message>
        <source>Ночь</source>
        <translation>Night</translation>
    </message>
    <message>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Ночи исследования</source>
        <translation>The study&apos;s nights</translation>
    </message>
</context>
<context>
    <name>kalven6::ChartEditor</name>
    <message>
        <source>Редактировать</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Серия</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>Название</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Цвет</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Толщина</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Палитра</source>
        <translation>Palette</translation>
    </message>
    <message>
        <source>Нижняя ось (отсчёты)</source>
        <translation>Bottom axis (samples)</translation>
    </message>
    <message>
        <source>Левая ось</source>
        <translation>Left axis</translation>
    </message>
</context>
<context>
    <name>kalven6::ChartFileMenu</name>
    <message>
        <source>Экспорт CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>Экспорт BDF+</source>
        <translation>Export BDF+</translation>
    </message>
    <message>
        <source>Экспорт эпох CSV</source>
        <translation>Export epochs CSV</translation>
    </message>
    <message>
        <source>Экспорт CSV...</source>
        <translation>Export CSV...</translation>
    </message>
    <message>
        <source>Экспорт BDF+...</source>
        <translation>Export BDF+...</translation>
    </message>
    <message>
        <source>Экспорт эпох CSV...</source>
        <translation>Export epochs CSV...</translation>
    </message>
    <message>
        <source>Запись эпох CSV...</source>
        <translation>Writing epochs CSV...</translation>
    </message>
    <message>
        <source>Отчёт за ночь...</source>
        <translation>Night report...</translation>
    </message>
    <message>
        <source>Составление отчёта за ночь...</source>
        <translation>Writing the night report...</translation>
    </message>
    <message>
        <source>Заменить график?</source>
        <translation>Replace the chart?</translation>
    </message>
    <message>
        <source>На графике есть несохранённые данные. Сначала сохранить их, заменить или оставить?</source>
        <translation>The chart holds data that has not been saved. Save it first, replace it, or keep it?</translation>
    </message>
    <message>
        <source>На графике есть данные. Заменить их?</source>
        <translation>The chart holds data. Replace it?</translation>
    </message>
    <message>
        <source>Сначала сохранить...</source>
        <translation>Save first...</translation>
    </message>
    <message>
        <source>Заменить</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Загрузка отменена; график не изменился</source>
        <translation>Loading cancelled; the chart is as it was</translation>
    </message>
    <message>
        <source>%1 уже существует.
Заменить его?</source>
        <translation>%1 already exists.
Do you want to replace it?</translation>
    </message>
    <message>
        <source>Сохранение графика...</source>
        <translation>Saving the chart...</translation>
    </message>
    <message>
        <source>Запись CSV...</source>
        <translation>Writing CSV...</translation>
    </message>
    <message>
        <source>Запись BDF+...</source>
        <translation>Writing BDF+...</translation>
    </message>
    <message>
        <source>Загрузка графика...</source>
        <translation>Loading the chart...</translation>
    </message>
    <message>
        <source>Файлы графика (*.tee)</source>
        <translation>Chart files (*.tee)</translation>
    </message>
    <message>
        <source>Графики и CSV (*.tee *.csv)</source>
        <translation>Charts and CSV (*.tee *.csv)</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>BDF+ (*.bdf)</source>
        <translation>BDF+ (*.bdf)</translation>
    </message>
    <message>
        <source>Все файлы (*)</source>
        <translation>All files (*)</translation>
    </message>
</context>
<context>
    <name>kalven6::ChartPanel</name>
    <message>
        <source>CursorMode</source>
        <translation>CursorMode</translation>
    </message>
    <message>
        <source>Видимая_зона_1</source>
        <translation>Visible zone 1</translation>
    </message>
    <message>
        <source>Видимая_зона_2</source>
        <translation>Visible zone 2</translation>
    </message>
    <message>
        <source>CLEAR</source>
        <translation>CLEAR</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Button25</source>
        <translation>Button25</translation>
    </message>
    <message>
        <source>Redraw</source>
        <translation>Redraw</translation>
    </message>
    <message>
        <source>Play/Stop</source>
        <translation>Play/Stop</translation>
    </message>
    <message>
        <source>Page 9999 of 9999</source>
        <translation>Page 9999 of 9999</translation>
    </message>
    <message>
        <source>разбить на страницы</source>
        <translation>Split into pages</translation>
    </message>
    <message>
        <source>Панели</source>
        <translation>Panes</translation>
    </message>
    <message>
        <source>%1×</source>
        <translation>%1×</translation>
    </message>
    <message>
        <source>Обзор ночи</source>
        <translation>Night overview</translation>
    </message>
    <message>
        <source>Обзор ночи: параметры...</source>
        <translation>Night overview: settings...</translation>
    </message>
    <message>
        <source>Пауза: окно стоит, данные идут (Пробел — продолжить)</source>
        <translation>Paused: the window stays, data keeps arriving (Space resumes)</translation>
    </message>
    <message>
        <source>Значения у курсоров</source>
        <translation>Values at the cursors</translation>
    </message>
    <message>
        <source>Redraw: множитель k, 1/10000</source>
        <translation>Redraw: scale k, 1/10000</translation>
    </message>
    <message>
        <source>Redraw: сдвиг c</source>
        <translation>Redraw: shift c</translation>
    </message>
    <message>
        <source>Скорость воспроизведения</source>
        <translation>Playback speed</translation>
    </message>
    <message>
        <source>Серии на графике</source>
        <translation>Series shown on the chart</translation>
    </message>
    <message>
        <source>Положение графика в записи</source>
        <translation>Chart position in the recording</translation>
    </message>
    <message>
        <source>Отменить: %1</source>
        <translation>Undo %1</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Повторить: %1</source>
        <translation>Redo %1</translation>
    </message>
    <message>
        <source>Повторить</source>
        <translation>Redo</translation>
    </message>
</context>
<context>
    <name>kalven6::ChartWidget</name>
    <message>
        <source>Full Screen</source>
        <translation>Full Screen</translation>
    </message>
    <message>
        <source>Поставить метку…</source>
        <translation>Add mark…</translation>
    </message>
    <message>
        <source>Метку некуда поставить: на графике нет данных</source>
        <translation>No place for a mark: the chart holds no data</translation>
    </message>
    <message>
        <source>На эпоху (30 с) назад</source>
        <translation>One epoch (30 s) back</translation>
    </message>
    <message>
        <source>На эпоху (30 с) вперёд</source>
        <translation>One epoch (30 s) forward</translation>
    </message>
    <message>
        <source>На окно (страницу) назад</source>
        <translation>One window (page) back</translation>
    </message>
    <message>
        <source>На окно (страницу) вперёд</source>
        <translation>One window (page) forward</translation>
    </message>
    <message>
        <source>К началу данных</source>
        <translation>To the start of the data</translation>
    </message>
    <message>
        <source>К концу данных</source>
        <translation>To the end of the data</translation>
    </message>
    <message>
        <source>Приблизить вдвое около курсора</source>
        <translation>Zoom in twofold about the cursor</translation>
    </message>
    <message>
        <source>Отдалить вдвое около курсора</source>
        <translation>Zoom out twofold about the cursor</translation>
    </message>
    <message>
        <source>Выйти из увеличения</source>
        <translation>Leave the zoom</translation>
    </message>
    <message>
        <source>Остановить или продолжить следование за новыми данными</source>
        <translation>Pause or resume following new data</translation>
    </message>
    <message>
        <source>Курсор A здесь</source>
        <translation>Cursor A here</translation>
    </message>
    <message>
        <source>Курсор B здесь</source>
        <translation>Cursor B here</translation>
    </message>
    <message>
        <source>Убрать курсоры A и B</source>
        <translation>Remove cursors A and B</translation>
    </message>
    <message>
        <source>Вписать в окно</source>
        <translation>Fit to view</translation>
    </message>
</context>
<context>
    <name>kalven6::ConnectionPanel</name>
    <message>
        <source>Ошибка Открытия COM порта 1</source>
        <translation>Error opening COM port 1</translation>
    </message>
    <message>
        <source>Connect yes/no</source>
        <translation>Connect yes/no</translation>
    </message>
    <message>
        <source>Reconnect</source>
        <translation>Reconnect</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>1 раз в 20 сек</source>
        <translation>Once every 20 s</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>ClearBuffer</source>
        <translation>ClearBuffer</translation>
    </message>
    <message>
        <source>Порт модуля</source>
        <translation>Module port</translation>
    </message>
</context>
<context>
    <name>kalven6::DevicePanel</name>
    <message>
        <source>Устройство</source>
        <translation>Device</translation>
    </message>
</context>
<context>
    <name>kalven6::KeysDialog</name>
    <message>
        <source>Клавиши и сочетания</source>
        <translation>Keys and shortcuts</translation>
    </message>
    <message>
        <source>График (после щелчка по нему)</source>
        <translation>Chart (once clicked)</translation>
    </message>
    <message>
        <source>Клавиша</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Действие</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Где</source>
        <translation>Where</translation>
    </message>
</context>
<context>
    <name>kalven6::MarksWindow</name>
    <message>
        <source>Метки</source>
        <translation>Marks</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Текст</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Список меток</source>
        <translation>Mark list</translation>
    </message>
    <message>
        <source>Столбцы списка меток</source>
        <translation>Mark list columns</translation>
    </message>
    <message>
        <source>Перейти</source>
        <translation>Go to</translation>
    </message>
    <message>
        <source>Изменить текст…</source>
        <translation>Edit text…</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Метка</source>
        <translation>Mark</translation>
    </message>
    <message>
        <source>Текст метки (можно оставить пустым):</source>
        <translation>Mark text (may be left empty):</translation>
    </message>
    <message>
        <source>отсчёт %1</source>
        <translation>sample %1</translation>
    </message>
</context>
<context>
    <name>kalven6::MeasurePanel</name>
    <message>
        <source>Курсор</source>
        <translation>Cursor</translation>
    </message>
    <message>
        <source>Δt (B − A)</source>
        <translation>Δt (B − A)</translation>
    </message>
    <message>
        <source>Значения видимых рядов у курсоров</source>
        <translation>Values of the visible series at the cursors</translation>
    </message>
    <message>
        <source>Столбцы: курсор, A, B, B − A</source>
        <translation>Columns: cursor, A, B, B − A</translation>
    </message>
    <message>
        <source>Видимые ряды</source>
        <translation>Visible series</translation>
    </message>
    <message>
        <source>Выделить всю таблицу</source>
        <translation>Select the whole table</translation>
    </message>
</context>
<context>
    <name>kalven6::NightOverview</name>
    <message>
        <source>%1:%2:%3 от начала</source>
        <translation>%1:%2:%3 from the start</translation>
    </message>
    <message>
        <source>Обзор ночи</source>
        <translation>Night overview</translation>
    </message>
    <message>
        <source>Нет данных</source>
        <translation>No data</translation>
    </message>
    <message>
        <source>Движение: %1 %</source>
        <translation>Movement: %1 %</translation>
    </message>
    <message>
        <source>REM: среднее %1, макс. %2</source>
        <translation>REM: mean %1, max %2</translation>
    </message>
    <message>
        <source>Положение: %1</source>
        <translation>Position: %1</translation>
    </message>
    <message>
        <source>Пропуски: %1 отсчётов из %2</source>
        <translation>Gaps: %1 samples of %2 missing</translation>
    </message>
    <message>
        <source>Покой</source>
        <translation>Rest</translation>
    </message>
    <message>
        <source>Фильтры устанавливаются</source>
        <translation>Filters settling</translation>
    </message>
    <message>
        <source>Фильтры устанавливаются: %1 отсчётов из %2</source>
        <translation>Filters settling: %1 samples of %2</translation>
    </message>
    <message>
        <source>бодрствование</source>
        <translation>wake</translation>
    </message>
    <message>
        <source>сон</source>
        <translation>sleep</translation>
    </message>
    <message>
        <source>REM</source>
        <translation>REM</translation>
    </message>
    <message>
        <source>предварительно</source>
        <translation>provisional</translation>
    </message>
    <message>
        <source>Состояние: ещё не оценено</source>
        <translation>State: not scored yet</translation>
    </message>
    <message>
        <source>Состояние: %1</source>
        <translation>State: %1</translation>
    </message>
    <message>
        <source>Период сна (предварительно)</source>
        <translation>Sleep period (provisional)</translation>
    </message>
    <message>
        <source>Период сна</source>
        <translation>Sleep period</translation>
    </message>
</context>
<context>
    <name>kalven6::NightReportDialog</name>
    <message>
        <source>Отчёт за ночь</source>
        <translation>Night report</translation>
    </message>
    <message>
        <source>Файл PDF</source>
        <translation>PDF file</translation>
    </message>
    <message>
        <source>Выбрать...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>Порог REM-индикатора</source>
        <translation>REM indicator threshold</translation>
    </message>
    <message>
        <source>С порогом отчёт даёт долю эпох каждого часа выше него, без порога — процентили</source>
        <translation>With a threshold the report gives the share of each hour&apos;s epochs above it, without one the percentiles</translation>
    </message>
    <message>
        <source>Документы PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
</context>
<context>
    <name>kalven6::NightReviewDialog</name>
    <message>
        <source>Обзор ночи: параметры</source>
        <translation>Night overview: settings</translation>
    </message>
    <message>
        <source>Покой (устойчивая неподвижность)</source>
        <translation>Rest (sustained inactivity)</translation>
    </message>
    <message>
        <source>Изменение угла не больше</source>
        <translation>Angle change at most</translation>
    </message>
    <message>
        <source> мин</source>
        <translation> min</translation>
    </message>
    <message>
        <source>Не короче</source>
        <translation>At least</translation>
    </message>
    <message>
        <source>Положения по осям прибора</source>
        <translation>Positions by device axis</translation>
    </message>
    <message>
        <source>Название положения %1</source>
        <translation>Name of position %1</translation>
    </message>
    <message>
        <source>Оценка сна</source>
        <translation>Sleep scoring</translation>
    </message>
    <message>
        <source>Порог REM автоматически</source>
        <translation>Automatic REM threshold</translation>
    </message>
    <message>
        <source>Эпоха покоя в периоде сна со средним REM-индикатора выше порога считается REM</source>
        <translation>An inactive epoch of the sleep period whose REM indicator mean is above the threshold counts as REM</translation>
    </message>
    <message>
        <source>Порог REM-индикатора</source>
        <translation>REM indicator threshold</translation>
    </message>
</context>
<context>
    <name>kalven6::OrientationView</name>
    <message>
        <source>OpenGL: X-синяя, Y-зеленая, Z-красная; ACC(X,-Z,Y) </source>
        <translation>OpenGL: X blue, Y green, Z red; ACC(X,-Z,Y) </translation>
    </message>
</context>
<context>
    <name>kalven6::PortSettingsDialog</name>
    <message>
        <source>Порт модуля</source>
        <translation>Module port</translation>
    </message>
    <message>
        <source>Адрес подключения (ConnectAddress)</source>
        <translation>ConnectAddress</translation>
    </message>
    <message>
        <source>Адрес для Action (ActionAddress)</source>
        <translation>ActionAddress</translation>
    </message>
    <message>
        <source>Порт</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Скорость, бод</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>Биты данных</source>
        <translation>Data bits</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Чёт</source>
        <translation>Even</translation>
    </message>
    <message>
        <source>Нечёт</source>
        <translation>Odd</translation>
    </message>
    <message>
        <source>Маркер</source>
        <translation>Mark</translation>
    </message>
    <message>
        <source>Пробел</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>Чётность</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>Стоповые биты</source>
        <translation>Stop bits</translation>
    </message>
    <message>
        <source>Управление потоком</source>
        <translation>Flow control</translation>
    </message>
    <message>
        <source>Скорость должна быть целым положительным числом.</source>
        <translation>The baud rate must be a positive whole number.</translation>
    </message>
    <message>
        <source>Выберите порт.</source>
        <translation>Choose a port.</translation>
    </message>
    <message>
        <source>Адрес — шесть шестнадцатеричных байтов, например D4:6B:A1:0E:3C:61.</source>
        <translation>An address is six hexadecimal bytes, e.g. D4:6B:A1:0E:3C:61.</translation>
    </message>
</context>
<context>
    <name>kalven6::RefilterPanel</name>
    <message>
        <source>Init Filtr VCNL</source>
        <translation>Init Filtr VCNL</translation>
    </message>
    <message>
        <source>ADD</source>
        <translation>ADD</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>FILTR</source>
        <translation>FILTR</translation>
    </message>
    <message>
        <source>S10 (from S16)</source>
        <translation>S10 (from S16)</translation>
    </message>
    <message>
        <source>Filtr_lin S14</source>
        <translation>Filtr_lin S14</translation>
    </message>
    <message>
        <source>Init Filtr ARU</source>
        <translation>Init Filtr ARU</translation>
    </message>
    <message>
        <source>Button12</source>
        <translation>Button12</translation>
    </message>
    <message>
        <source>Button17</source>
        <translation>Button17</translation>
    </message>
    <message>
        <source>Button26</source>
        <translation>Button26</translation>
    </message>
    <message>
        <source>Очистить S16</source>
        <translation>Clear S16</translation>
    </message>
    <message>
        <source>FILTR при каждом изменении</source>
        <translation>Run FILTR on change</translation>
    </message>
</context>
<context>
    <name>kalven6::ReplayLoader</name>
    <message>
        <source>Запись модуля уже воспроизводится</source>
        <translation>A capture is already being replayed</translation>
    </message>
    <message>
        <source>Воспроизведение </source>
        <translation>Replaying </translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>kalven6::SimulatorButton</name>
    <message>
        <source>Симуляция</source>
        <translation>Simulation</translation>
    </message>
</context>
<context>
    <name>kalven6::StreamAlarm</name>
    <message>
        <source>Нет данных от датчика уже %1 с: проверьте датчик и модуль</source>
        <translation>No data from the sensor for %1 s: check the sensor and the module</translation>
    </message>
</context>
<context>
    <name>kalven6::TForm1</name>
    <message>
        <source>Записать поток модуля...</source>
        <translation>Record module stream...</translation>
    </message>
    <message>
        <source>Остановить запись модуля</source>
        <translation>Stop module recording</translation>
    </message>
    <message>
        <source>Настройка</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Калибровка линеаризации</source>
        <translation>Linearization calibration</translation>
    </message>
    <message>
        <source>Тёмная тема</source>
        <translation>Dark theme</translation>
    </message>
    <message>
        <source>Графики</source>
        <translation>Charts</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Редактировать</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Экспорт</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Импорт</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Открыть запись модуля...</source>
        <translation>Open module recording...</translation>
    </message>
    <message>
        <source>Метки…</source>
        <translation>Marks…</translation>
    </message>
    <message>
        <source>Порог чувствительности к движениям</source>
        <translation>Movement sensitivity threshold</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Клавиши и сочетания</source>
        <translation>Keys and shortcuts</translation>
    </message>
    <message>
        <source>Восстановить последнюю ночь (прервана без завершения)</source>
        <translation>Restore the last night (ended without closing)</translation>
    </message>
    <message>
        <source>Восстановлено из %1, отсчётов: %2</source>
        <translation>Restored %1: %2 samples</translation>
    </message>
    <message>
        <source>Правка</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>IN: принятые пакеты</source>
        <translation>IN: received packets</translation>
    </message>
    <message>
        <source>Журнал состояния</source>
        <translation>Status log</translation>
    </message>
    <message>
        <source>OUT: отправленные пакеты</source>
        <translation>OUT: sent packets</translation>
    </message>
    <message>
        <source>: нет такой папки</source>
        <translation>: no such directory</translation>
    </message>
    <message>
        <source>Воспроизводится запись модуля; дождитесь её конца</source>
        <translation>A capture is being replayed; wait for its end</translation>
    </message>
    <message>
        <source>Идёт перефильтрация; дождитесь её конца</source>
        <translation>A re-filter is running; wait for its end</translation>
    </message>
    <message>
        <source>--restore: ни один запуск не завершился без закрывающих шагов; восстанавливать нечего</source>
        <translation>--restore: no run ended without its closing steps; nothing to restore</translation>
    </message>
    <message>
        <source>Не восстановлено из %1: %2</source>
        <translation>Not restored from %1: %2</translation>
    </message>
    <message>
        <source>Последний сеанс завершился без закрывающих шагов; его записи: %1</source>
        <translation>The last run ended without its closing steps; its captures: %1</translation>
    </message>
    <message>
        <source>Запись выключена: %1: %2</source>
        <translation>Recording off: %1: %2</translation>
    </message>
</context>
<context>
    <name>kalven6::TForm2</name>
    <message>
        <source>com2 настр</source>
        <translation>COM2 settings</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Ошибка Открытия COM порта 2</source>
        <translation>Error opening COM port 2</translation>
    </message>
    <message>
        <source>Открыть порт калибровки</source>
        <translation>Open calibration port</translation>
    </message>
    <message>
        <source>Закрыть порт калибровки</source>
        <translation>Close calibration port</translation>
    </message>
    <message>
        <source>Точки калибровки</source>
        <translation>Calibration points</translation>
    </message>
    <message>
        <source>Точки сохраняются в %1</source>
        <translation>Points saved to %1</translation>
    </message>
    <message>
        <source>Следующая точка через %1 с</source>
        <translation>Next point in %1 s</translation>
    </message>
</context>
<context>
    <name>kalven6::ThroughputPanel</name>
    <message>
        <source>Скорость передачи по RS232 от Bluetooth модуля в компьютер</source>
        <translation>RS232 transfer rate from the Bluetooth module to the computer</translation>
    </message>
    <message>
        <source>Сброс скорости</source>
        <translation>Reset rate</translation>
    </message>
    <message>
        <source>Сброс счетчика средней скорости</source>
        <translation>Reset the average rate counter</translation>
    </message>
    <message>
        <source>1 раз в 1 сек</source>
        <translation>Once a second</translation>
    </message>
</context>
</TS>
